// A widget module for tests, made with the module builder. It paints its bounds red, or blue once its "color" property
// is anything but "red", and keeps that colour as its state. Each click adds one to its "clicks" property and posts
// "widgetClicked" with the count to its control, and closes it with the count when it is popped up. Setting its
// "native" property to true shows a push button of the toolkit's in a native layer; setting its "choices" pops that
// text up as a menu and posts "menuChosen" with the choice. What happens to it is appended to its "log" property.

#pragma once

#include "foundation/value.h"

inline constexpr const char* kTestWidgetKind = "com.example.clicker";

// The module file. Fails with an error pending.
[[nodiscard]] bool writeTestWidget(VxOwnedData& file);
