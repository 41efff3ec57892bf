#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>

int VUKRunBenchmarks(int argc, char **argv, const std::function<void()> &prepare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
