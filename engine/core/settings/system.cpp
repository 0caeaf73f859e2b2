/*
 * Defines the system settings object, whose texts begin without a value.
 */
#include "engine/core/settings/system.h"

constinit VxSystemSettings Vxsystemsettings;
