// The message box: whatever stack called "Message Box" the application brings. The engine only shows it and puts the
// message into its first field.

#pragma once

#include "foundation/value.h"

// Shows the box, modeless unless its style says otherwise, with the text as the whole content of its first field.
// Nothing happens without such a stack.
void VxIdeShowInMessageBox(VxStringRef text);
