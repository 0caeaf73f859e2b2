// The application that an executable carries in its ELF section ".project".
//
// The section begins with a little-endian length that counts itself, and the payload follows. A length of zero means
// that there is no project, and a negative one that the payload is in a file: the executable's path with ".dat" added.

#pragma once

class VxStack;

bool VxStandaloneHasProject();

// Acts on each section of the project as it is read, and answers the main stack. Most failures leave their reason in
// the result.
VxStack* VxStandaloneLoadProject();
