#pragma once

#include <functional>

// The shared body of every benchmark program's main: reads Google Benchmark's
// options, runs `prepare` (the fixtures the cases share, made once) and then
// the cases chosen on the command line. The program makes any Qt application
// object it needs before calling it.
//
//     int main(int argc, char **argv)
//     {
//         QCoreApplication application(argc, argv);
//         return VUKRunBenchmarks(argc, argv, [] { Fixture::shared(); });
//     }
//
// Answers 1 when a case reported an error (each is named on the error
// output after the results) or when no case matched the filter, so that a
// case that no longer does its work fails the run instead of going unseen.
int VUKRunBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {});
