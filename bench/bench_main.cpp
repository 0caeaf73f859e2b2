/*
 * Starts the foundation library before any benchmark runs, and fails if it cannot.
 */
#include <benchmark/benchmark.h>

#include "foundation/library.h"

int main(int argc, char** argv)
{
    if (!VxInitialize())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
