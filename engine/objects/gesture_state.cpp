/*
 * Constant initialization makes this ready before any dynamic initializer can use it.
 */
#include "engine/objects/gesture_state.h"

constinit VxGestureState Vxgesture;
