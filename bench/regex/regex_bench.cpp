// Matching 10,000 field values against one validation pattern: through the
// string additions and the compiled-pattern cache (what the keying workspace
// calls per value) against the C libraries called directly on a pattern
// compiled once. Target: the cached forms take at most 1.2 times as long.
// The Perl-compatible expressions of the library run PCRE2's machine-code
// compiler; BM_RawPcre2JitMatch shows the raw call with it too.
#include "VUKFRegExpCache.h"
#include "VUKStringRegExp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QString>

#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <regex.h>
#include <string>
#include <vector>

namespace {

const QString posixPattern = QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}$");
const QString perlPattern = QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$");

// Dates, names with non-ASCII letters and numbers, in a fixed mix: half of
// them dates, which both patterns match, and nothing else matches.
constexpr int kSubjects = 10000;
constexpr int kMatching = kSubjects / 2;

const std::vector<QString> &subjects()
{
    static const std::vector<QString> values = [] {
        std::vector<QString> made;
        made.reserve(kSubjects);
        const QString names[] = {QString::fromUtf8("M\xC3\xBCller"), QStringLiteral("Smith"),
            QString::fromUtf8("\xC3\x85str\xC3\xB6m"), QStringLiteral("O'Brien")};
        for (int i = 0; i < kSubjects; ++i) {
            switch (i % 4) {
            case 0:
            case 1:
                made.push_back(QStringLiteral("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(1800 + i % 150));
                break;
            case 2: made.push_back(names[(i / 4) % 4] + u' ' + QString::number(i)); break;
            default: made.push_back(QString::number(i * 7919));
            }
        }
        return made;
    }();
    return values;
}

std::vector<std::string> utf8Subjects()
{
    std::vector<std::string> bytes;
    for (const QString &subject : subjects())
        bytes.push_back(subject.toStdString());
    return bytes;
}

// Every round must find exactly the dates, or it measured a failure path.
bool matchedAsExpected(benchmark::State &state, int matched)
{
    return VUKBenchmarkCheck(state, matched == kMatching,
        "matched " + std::to_string(matched) + " values, not " + std::to_string(kMatching));
}

void BM_CachedPosixMatch(benchmark::State &state)
{
    const std::vector<QString> &values = subjects();
    for (auto _ : state) {
        int matched = 0;
        for (const QString &value : values)
            matched += VUKStringRegExp::matchesPattern(value, posixPattern);
        benchmark::DoNotOptimize(matched);
        if (!matchedAsExpected(state, matched))
            break;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_RawRegexec(benchmark::State &state)
{
    const std::vector<std::string> values = utf8Subjects();
    regex_t expression;
    if (regcomp(&expression, posixPattern.toStdString().c_str(), REG_EXTENDED) != 0) {
        state.SkipWithError("pattern does not compile");
        return;
    }
    for (auto _ : state) {
        int matched = 0;
        // A yes-or-no test asks for no positions.
        for (const std::string &value : values)
            matched += regexec(&expression, value.c_str(), 0, nullptr, 0) == 0;
        benchmark::DoNotOptimize(matched);
        if (!matchedAsExpected(state, matched))
            break;
    }
    regfree(&expression);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_CachedPcreMatch(benchmark::State &state)
{
    const std::vector<QString> &values = subjects();
    if (!VUKFRegExpCache::sharedCache().perlExpression(perlPattern)) {
        state.SkipWithError("pattern does not compile");
        return;
    }
    for (auto _ : state) {
        int matched = 0;
        for (const QString &value : values)
            matched += VUKFRegExpCache::sharedCache().perlExpression(perlPattern)->matchesString(value);
        benchmark::DoNotOptimize(matched);
        if (!matchedAsExpected(state, matched))
            break;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void rawPcre2Match(benchmark::State &state, bool machineCode)
{
    const std::vector<std::string> values = utf8Subjects();
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::string pattern = perlPattern.toStdString();
    pcre2_code *code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), PCRE2_UTF, &error, &offset, nullptr);
    if (!code) {
        state.SkipWithError("pattern does not compile");
        return;
    }
    if (machineCode && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
        pcre2_code_free(code);
        state.SkipWithError("no machine-code compiler");
        return;
    }
    pcre2_match_data *data = pcre2_match_data_create_from_pattern(code, nullptr);
    for (auto _ : state) {
        int matched = 0;
        for (const std::string &value : values)
            matched
                += pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(value.data()), value.size(), 0, 0, data, nullptr) > 0;
        benchmark::DoNotOptimize(matched);
        if (!matchedAsExpected(state, matched))
            break;
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_RawPcre2Match(benchmark::State &state)
{
    rawPcre2Match(state, false);
}

void BM_RawPcre2JitMatch(benchmark::State &state)
{
    rawPcre2Match(state, true);
}

} // namespace

BENCHMARK(BM_CachedPosixMatch);
BENCHMARK(BM_RawRegexec);
BENCHMARK(BM_CachedPcreMatch);
BENCHMARK(BM_RawPcre2Match);
BENCHMARK(BM_RawPcre2JitMatch);

int main(int argc, char **argv)
{
    // The raw calls read UTF-8 like the library does.
    std::setlocale(LC_ALL, "C.UTF-8");
    return VUKRunBenchmarks(argc, argv);
}
