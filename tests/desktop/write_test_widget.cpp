// Writes the test widget module to the file named by the first argument, for tests that run the real program.

#include <cstdio>

#include "foundation/foundation.h"
#include "foundation/library.h"
#include "script/library.h"
#include "tests/support/engine_test_widget.h"

int main(int count, char** arguments)
{
    if (count != 2 || !VxInitialize() || !VxModulesInitialize() || !VxScriptInitialize())
        return 2;
    VxOwnedData file;
    if (!writeTestWidget(file))
        return 1;
    FILE* output = std::fopen(arguments[1], "wb");
    const bool written =
        output && std::fwrite(VxDataGetBytePtr(file), 1, VxDataGetLength(file), output) == VxDataGetLength(file);
    return output && std::fclose(output) == 0 && written ? 0 : 1;
}
