/*
 * Defines the paint settings object that the header's references point into.
 */
#include "engine/core/settings/paint.h"

constinit VxPaintSettings Vxpaint;
