// Writes a test widget module to the file named by the first argument, for tests that run the real program: the
// clicker, or with "browser" as the second argument the browser.

#include <cstdio>

#include "foundation/foundation.h"
#include "foundation/library.h"
#include "tests/support/engine_test_browser_widget.h"
#include "tests/support/engine_test_widget.h"
#include "vm/library.h"

#include <string_view>

int main(int count, char** arguments)
{
    if (count < 2 || count > 3 || !VxInitialize() || !VxModulesInitialize() || !VxScriptInitialize())
        return 2;
    VxOwnedData file;
    const bool isBrowser = count == 3 && std::string_view(arguments[2]) == "browser";
    if (!(isBrowser ? writeTestBrowserWidget(file) : writeTestWidget(file)))
        return 1;
    FILE* output = std::fopen(arguments[1], "wb");
    const bool written =
        output && std::fwrite(VxDataGetBytePtr(file), 1, VxDataGetLength(file), output) == VxDataGetLength(file);
    return output && std::fclose(output) == 0 && written ? 0 : 1;
}
