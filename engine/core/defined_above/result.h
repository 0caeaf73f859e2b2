// The result: what a command or function leaves for the script to read as "the result". Any layer may set it. The
// variable that holds it is the script's, and these are defined with it, in script/result.cpp.

#pragma once

#include "foundation/value.h"

void VxResultSetToEmpty();
void VxResultSetToValue(VxValueRef value);
// A null text sets it to empty.
void VxResultSetToCString(const char* text);
void VxResultSetToNumber(double number);
bool VxResultIsEmpty();
