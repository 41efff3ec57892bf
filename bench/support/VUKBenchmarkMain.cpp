#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Hands every report on to the reporter the command line chose, and keeps
// the name of each case that reported an error, so that the program can fail
// when one did.
class FailureRecorder : public benchmark::BenchmarkReporter {
public:
    explicit FailureRecorder(benchmark::BenchmarkReporter &display) : m_display(display) { }

    bool ReportContext(const Context &context) override { return m_display.ReportContext(context); }
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &run : reports) {
            if (run.error_occurred)
                m_failures.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        m_display.ReportRuns(reports);
    }
    void Finalize() override { m_display.Finalize(); }

    const std::vector<std::string> &failures() const { return m_failures; }

private:
    benchmark::BenchmarkReporter &m_display;
    std::vector<std::string> m_failures;
};

} // namespace

int VUKRunBenchmarks(int argc, char **argv, const std::function<void()> &prepare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    FailureRecorder recorder(*benchmark::CreateDefaultDisplayReporter());
    const std::size_t matched = benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    if (matched == 0) {
        std::fprintf(stderr, "No benchmark case was run.\n");
        return 1;
    }
    for (const std::string &failure : recorder.failures())
        std::fprintf(stderr, "Failed: %s\n", failure.c_str());
    return recorder.failures().empty() ? 0 : 1;
}
