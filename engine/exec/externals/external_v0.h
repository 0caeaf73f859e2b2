// The calls of a first-generation plug-in, whose handlers and callbacks exchange C strings.

#pragma once

#include "include/norvane/external_v0.h"

#include <vector>

// The strings handed out during the innermost handler call, freed when it returns; null outside calls.
inline std::vector<char*>* Vxexternalpool = nullptr;

// The table of callbacks that libraries receive, and the answers to their security questions.
VxXCallback* VxExternalV0Callbacks();
const VxXSecurityTable& VxExternalV0Security();
