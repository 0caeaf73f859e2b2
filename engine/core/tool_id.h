// The tools that "choose" selects.

#pragma once

#include <cstdint>

// Zero is Undefined, so a value-initialised VxTool is not Browse; the paint settings name Browse
// explicitly. The numbers are written out, so adding a tool need not shift others.
enum class VxTool : uint8_t {
    Undefined = 0,
    Browse = 1,
    Brush = 2,
    Bucket = 3,
    Button = 4,
    Curve = 5,
    Dropper = 6,
    Eraser = 7,
    Field = 8,
    Graphic = 9,
    Help = 10,
    Image = 11,
    Lasso = 12,
    Line = 13,
    Oval = 14,
    Pencil = 15,
    Pointer = 16,
    Polygon = 17,
    Rectangle = 18,
    RegularPolygon = 19,
    RoundedRectangle = 20,
    Scrollbar = 21,
    Player = 22,
    Browser = 23,
    Select = 24,
    Spray = 25,
    Text = 26,
};
