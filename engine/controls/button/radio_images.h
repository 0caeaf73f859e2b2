// The pictures that radio buttons show in the Macintosh look.

#pragma once

class VxImage;

VxImage& VxButtonGetRadioImage(bool on, bool pressed);
