#pragma once

#include <benchmark/benchmark.h>

#include <string>

// Every case checks that its work succeeded, so that a failing operation is
// reported instead of timed. Answers `succeeded`; when false, the case is
// marked failed with `failure` (the first failure of a case is the one kept:
// Google Benchmark allows one). The caller then leaves the timing loop, as a
// ranged-for loop otherwise runs on:
//
//     for (auto _ : state) {
//         if (!VUKBenchmarkCheck(state, operation(), "the operation failed"))
//             break;
//     }
//
// Outside the loop a failed check makes Google Benchmark skip the loop.
// Never pause or resume the timer after a failed check.
inline bool VUKBenchmarkCheck(benchmark::State &state, bool succeeded, const std::string &failure)
{
    if (!succeeded && !state.error_occurred())
        state.SkipWithError(failure.c_str());
    return succeeded;
}
