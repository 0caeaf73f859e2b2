// Keys and modifiers as the X server has them.

#pragma once

#include "platform/linux/gtk/toolkit.h"

VxPointerState VxGtkPointerState(double rootX, double rootY, guint state);
VxKeyChanged VxGtkDescribeKey(const GdkEventKey& event);
std::vector<uint32_t> VxGtkGetKeysDown(GdkDisplay* display);
std::unique_ptr<VxAbortKeyProbe> VxGtkCreateAbortKeyProbe(GdkDisplay* display);
