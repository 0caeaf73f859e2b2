#include "engine/core/engine_state.h"

constinit VxEngineState Vxengine;
