// Images that a script names by a URL instead of placing them on a card, such as the imageSource of text.

#pragma once

#include "foundation/value.h"

class VxImage;

// Null for a name without a colon, and when the fetch fails. Unless it is open by then, the image goes at the next
// call.
VxImage* VxImageFindByUrl(VxNameRef url);
