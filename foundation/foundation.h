// The everyday value kinds in one include. Typed-language values (record.h, handler.h, foreign.h,
// custom.h, set.h), streams and the Unicode services are included by those who need them.
#pragma once

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/library.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/type_info.h"
#include "foundation/value.h"
