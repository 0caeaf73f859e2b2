// A widget module for tests that shows a web page through the browser library. Its properties "pageUrl", "pageHtml",
// "pageAgent" and "pageHandlers" are the browser's "url", "htmlText", "userAgent" and "javaScriptHandlers"; setting
// "pageScript" evaluates that script, and "scriptResult" gives what it gave back. It posts "browserEvent" with the
// request type, state, frame flag and URL of each load, and "browserCall" with the name and the arguments of each call
// from the page, to its stack.

#pragma once

#include "foundation/value.h"

inline constexpr const char* kTestBrowserWidgetKind = "com.example.browser";

// The module file. Fails with an error pending.
[[nodiscard]] bool writeTestBrowserWidget(VxOwnedData& file);
