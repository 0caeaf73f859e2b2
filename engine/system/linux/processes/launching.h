// Applications, which are given a document rather than a command line and are not talked to.

#pragma once

#include "foundation/value.h"

// The document may be null or empty. A listed application joins the table of processes. The outcome goes to the result.
void VxLinuxStartApplication(VxStringRef name, VxStringRef document, bool isListed);
