// The edit distance between a keyer's and a reviewer's value of 10,000
// characters each, different all through (target: at most 0.5 s), with the
// heap it needs at its peak: two rows of the shorter length and the two
// values lower-cased, never a table of both lengths (which would take 800 MB).
#include "VUKCountingAllocator.h"
#include "VUKEditDistance.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

// Letters of a fixed pseudo-random sequence, so that no long run is shared.
QString letters(qsizetype length, std::uint32_t seed)
{
    QString text(length, Qt::Uninitialized);
    std::uint32_t state = seed;
    for (QChar &character : text) {
        state = state * 1664525u + 1013904223u;
        character = QChar(u'a' + (state >> 24) % 26);
    }
    return text;
}

void BM_EditDistance(benchmark::State &state)
{
    const qsizetype length = qsizetype(state.range(0));
    const QString keyed = letters(length, 1);
    const QString reviewed = letters(length, 2);
    std::size_t peakBytes = 0;
    qint64 distance = 0;
    for (auto _ : state) {
        const std::size_t before = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        distance = VUKEditDistance::changesAmount(keyed, reviewed);
        peakBytes = std::max(peakBytes, VUKCountingAllocator::peak() - before);
        benchmark::DoNotOptimize(distance);
    }
    if (distance <= 0)
        state.SkipWithError("the two values were found alike");
    state.counters["peak_KB"] = double(peakBytes) / 1024.0;
    state.counters["distance"] = double(distance);
}

} // namespace

BENCHMARK(BM_EditDistance)->Arg(10000)->Unit(benchmark::kMillisecond);
