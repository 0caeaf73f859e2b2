// The graphics library needs no starting: each part sets itself up on first use, so a script that draws nothing pays
// nothing.

#pragma once

// Lets go of cached widths, glyphs and faces, and of added font files. The library can be used again afterwards.
void VxGFinalize();
