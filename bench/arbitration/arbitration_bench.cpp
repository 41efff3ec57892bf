// The arbitration core. Targets: BM_CharDiff (10,000 pairs of 20-character
// values) under 50 ms; BM_CharDiffWorst (two different 1,000-character
// values) under 20 ms; BM_RematchEdit (one edit cycle of the record matching
// on 60 rows x 25 columns: re-pairing, comparing every field and writing the
// archive) under 100 ms; BM_ReloadRecords (the arbitration list of 3
// sections x 40 record pairs x 30 fields built with its pre-fill) under 1 s
// with every main-thread slice under 50 ms (counter slice_max_ms). Baselines in the same run: BM_CharDiffEditTable and
// BM_CharDiffWorstEditTable (the plain O(N*M) longest-common-subsequence
// table, which gives the same edit count) and BM_RematchArchiveWrite (the
// archive write alone) and BM_ReloadStoreWrites (as many plain field writes
// to the arbitrator's store as the pre-fill makes).
#include "VUKArbitrateRecordsModel.h"
#include "VUKArbitrationDesk.h"
#include "VUKBatchConstants.h"
#include "VUKBatchInfo.h"
#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"
#include "VUKDiff.h"
#include "VUKKeyerBatches.h"
#include "VUKLine.h"
#include "VUKMatchRecordsModel.h"
#include "VUKMatchedSectionArchive.h"
#include "VUKTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Draws each character from the alphabet code units that start at first, so 'a' with 26 gives a to
// z. The generator is passed by reference and moves on with each call, so the data depends on the
// order of the calls.
QString randomText(QRandomGenerator &random, int length, char16_t first, int alphabet)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QChar(char16_t(first + random.bounded(alphabet))));
    return text;
}

// Value pairs as keyers make them: mostly equal, a few characters apart.
const std::vector<std::pair<QString, QString>> &shortPairs()
{
    // Built once, on first use, from a fixed seed: each benchmark that asks for the pairs gets the
    // same ones, and their edit counts can be compared.
    static const std::vector<std::pair<QString, QString>> pairs = [] {
        QRandomGenerator random(35);
        std::vector<std::pair<QString, QString>> result;
        for (int i = 0; i < 10000; ++i) {
            const QString a = randomText(random, 20, u'a', 26);
            QString b = a;
            // Zero to three replacements. Two may hit the same place, or draw the letter already
            // there, so fewer characters may differ than were replaced. The length stays 20.
            for (int edits = random.bounded(4); edits > 0; --edits)
                b[random.bounded(20)] = QChar(char16_t(u'a' + random.bounded(26)));
            result.emplace_back(a, b);
        }
        return result;
    }();
    return pairs;
}

const std::pair<QString, QString> &worstPair()
{
    // Lower-case letters against upper-case ones, so the expected count is 1000 deletions plus
    // 1000 insertions, the 2000 both worst-case benchmarks check.
    static const std::pair<QString, QString> pair = [] {
        QRandomGenerator random(36);
        // No character in common: every code of both is an edit.
        return std::make_pair(randomText(random, 1000, u'a', 26), randomText(random, 1000, u'A', 26));
    }();
    return pair;
}

// Adds the changed codes of both sides, which makes a replaced character count twice, once as
// deleted and once as inserted. The table below counts the same way.
qint64 diffEdits(const QString &a, const QString &b)
{
    const VUKDiffItems items = VUKDiff::diffTextForText(a, b);
    return VUKDiff::changesA(items) + VUKDiff::changesB(items);
}

// Insertions plus deletions from the full longest-common-subsequence table.
qint64 tableEdits(const QString &a, const QString &b)
{
    // Two rows are enough, since each row needs only the one before it. Index 0 stays 0 in both
    // and stands for the empty prefix of b.
    std::vector<qint32> previous(b.size() + 1, 0);
    std::vector<qint32> current(b.size() + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        // After the swap previous holds the row just computed, so the result is read from previous
        // and not from current. With an empty a no row is computed and the zeros stand.
        std::swap(previous, current);
    }
    // Characters outside the common subsequence are edits, on both sides. For abc and abd the
    // subsequence has length 2, so 3 + 3 - 2 * 2 gives 2 edits: c deleted and d inserted.
    return a.size() + b.size() - 2 * previous[b.size()];
}

// Summed by the table once and then kept, as the reference for both short-pair benchmarks.
qint64 expectedShortEdits()
{
    static const qint64 total = [] {
        qint64 sum = 0;
        for (const auto &[a, b] : shortPairs())
            sum += tableEdits(a, b);
        return sum;
    }();
    return total;
}

template<typename Edits> void runShortPairs(benchmark::State &state, Edits edits)
{
    // The pairs and the expected sum are made before the timed loop, so that the first benchmark
    // to run does not pay for them.
    const auto &pairs = shortPairs();
    const qint64 expected = expectedShortEdits();
    for (auto _ : state) {
        qint64 total = 0;
        for (const auto &[a, b] : pairs)
            total += edits(a, b);
        // Using the total keeps the edits from being optimised away. It is a sum over all 10,000
        // pairs, compared once in each iteration.
        if (!VUKBenchmarkCheck(state, total == expected, "the edit count differs from the table's"))
            break;
    }
}

void BM_CharDiff(benchmark::State &state)
{
    runShortPairs(state, diffEdits);
}

void BM_CharDiffEditTable(benchmark::State &state)
{
    runShortPairs(state, tableEdits);
}

void BM_CharDiffWorst(benchmark::State &state)
{
    const auto &[a, b] = worstPair();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, diffEdits(a, b) == 2000, "not every code is an edit"))
            break;
    }
}

void BM_CharDiffWorstEditTable(benchmark::State &state)
{
    const auto &[a, b] = worstPair();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, tableEdits(a, b) == 2000, "not every code is an edit"))
            break;
    }
}

// Keyer A's and keyer B's document of 60 records of 25 fields, B's values a
// character off here and there.
struct Matching {
    static QStringList columns()
    {
        QStringList names;
        for (int c = 0; c < 25; ++c)
            names.append(QStringLiteral("Column%1").arg(c));
        return names;
    }

    // The order matters: both keyers' sections are added first, then the model gets its sources,
    // and only then does displayContent pair the records.
    Matching() : batches(columns())
    {
        QRandomGenerator random(37);
        QList<QStringList> recordsA;
        QList<QStringList> recordsB;
        for (int r = 0; r < 60; ++r) {
            QStringList a;
            QStringList b;
            for (int c = 0; c < 25; ++c) {
                const QString value = randomText(random, 8, u'a', 26);
                a.append(value);
                // About one value in ten gets an x as its last character. It keeps its length of
                // 8, and is unchanged if it ended in x already.
                b.append(random.bounded(10) == 0 ? value.left(7) + QLatin1Char('x') : value);
            }
            recordsA.append(a);
            recordsB.append(b);
        }
        batches.addSection(0, 0, recordsA);
        batches.addSection(1, 0, recordsB);
        model.setSources(&batches.batchInfo(), batches.keyerA(), batches.keyerB(), batches.config());
        model.displayContent();
    }

    // Checks that there is one section with all 60 rows and that the last write succeeded. The
    // edit benchmark repeats it after each cycle, so a lost row or a failed write stops the run.
    bool ready() const
    {
        return batches.ok() && model.list(VUKKeyerSide::A).size() == 1
            && model.list(VUKKeyerSide::A).at(0).rows.size() == 60 && model.lastWriteError().isNull();
    }

    // Declared before the model, which is given pointers into it, so it is constructed first and
    // destroyed last.
    VUKKeyerBatches batches;
    VUKMatchRecordsModel model;
};

void BM_RematchEdit(benchmark::State &state)
{
    Matching matching;
    if (!VUKBenchmarkCheck(state, matching.ready(), "the keyers' documents could not be matched"))
        return;
    // Alternates the direction so that the data does not drift. The first cycle moves row 1 down
    // to place 2, the second moves it from 2 back to 1, and after every even number of cycles the
    // list is as it began.
    bool down = true;
    for (auto _ : state) {
        // Rows 1 and 2 swap places and back: every cycle is one full edit.
        if (down)
            matching.model.moveDown(VUKKeyerSide::A, 1);
        else
            matching.model.moveUp(VUKKeyerSide::A, 2);
        down = !down;
        if (!VUKBenchmarkCheck(
                state, matching.model.lastWriteError().isNull() && matching.ready(), "the edit cycle failed"))
            break;
    }
}

void BM_RematchArchiveWrite(benchmark::State &state)
{
    Matching matching;
    if (!VUKBenchmarkCheck(state, matching.ready(), "the keyers' documents could not be matched"))
        return;
    // The sections and the path are fetched once, ahead of the loop, so that the write is all that
    // is timed.
    const VUKMatchedSections sections = matching.batches.batchInfo().arbitrationRecords();
    const QString path = VUKMatchedSectionArchive::pathForDocument(matching.batches.folder(), 1);
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, VUKMatchedSectionArchive::write(path, sections), "the archive write failed"))
            break;
    }
}

// Three sections of 40 record pairs of 30 fields; B's values a character
// off here and there.
struct Arbitration {
    // The sizes are shared with built() and with the store benchmark, whose expected counts follow
    // from them.
    static constexpr int kSections = 3;
    static constexpr int kPairs = 40;
    static constexpr int kFields = 30;

    static QStringList columns()
    {
        QStringList names;
        for (int c = 0; c < kFields; ++c)
            names.append(QStringLiteral("Column%1").arg(c));
        return names;
    }

    // The model is constructed on the desk's parts while these are still empty. The sections are
    // added afterwards, so the list has to be reloaded before built() can hold.
    Arbitration()
        : desk(columns()), model(desk.batchInfo(), desk.arbitrator(), *desk.keyerA(), *desk.keyerB(), *desk.config())
    {
        QRandomGenerator random(41);
        for (int s = 0; s < kSections; ++s) {
            QList<QStringList> recordsA;
            QList<QStringList> recordsB;
            for (int r = 0; r < kPairs; ++r) {
                QStringList a;
                QStringList b;
                for (int c = 0; c < kFields; ++c) {
                    const QString value = randomText(random, 8, u'a', 26);
                    a.append(value);
                    b.append(random.bounded(10) == 0 ? value.left(7) + QLatin1Char('x') : value);
                }
                recordsA.append(a);
                recordsB.append(b);
            }
            desk.addMatchedSection(s, recordsA, recordsB);
        }
    }

    // The list holds every pair of every section, with its header pair.
    bool built() const
    {
        // Each section contributes its 40 pairs and one header pair, so 3 * 41 = 123 records are
        // expected.
        return desk.ok() && model.recordCount() == kSections * (kPairs + 1) && !model.rows().isEmpty();
    }

    // Must stay ahead of the model, whose initialiser takes its parts from the desk.
    VUKArbitrationDesk desk;
    VUKArbitrateRecordsModel model;
};

void BM_ReloadRecords(benchmark::State &state)
{
    Arbitration arbitration;
    if (!VUKBenchmarkCheck(state, arbitration.desk.ok(), "the keyers' documents could not be made"))
        return;
    qint64 sliceMax = 0;
    for (auto _ : state) {
        // A reload runs as beginReload, then reloadStep until it returns false, then finishReload.
        // The list is checked only after the last of these.
        arbitration.model.beginReload();
        QElapsedTimer slice;
        for (;;) {
            slice.start();
            const bool more = arbitration.model.reloadStep();
            // Taken before the result is tested, so the final step counts as a slice as well. The
            // maximum runs over all iterations, not just the last.
            sliceMax = std::max(sliceMax, slice.nsecsElapsed());
            if (!more)
                break;
        }
        // The closing work is one undivided piece, so it is measured against the same limit as the
        // steps.
        slice.start();
        arbitration.model.finishReload();
        sliceMax = std::max(sliceMax, slice.nsecsElapsed());
        if (!VUKBenchmarkCheck(state, arbitration.built(), "the arbitration list was not built"))
            break;
    }
    // Nanoseconds to milliseconds: 12,500,000 becomes 12.5.
    state.counters["slice_max_ms"] = double(sliceMax) / 1e6;
}

void BM_ReloadStoreWrites(benchmark::State &state)
{
    Arbitration arbitration;
    // The reload puts the arbitrator's lines into the store; the writes below need their ids.
    arbitration.model.reload();
    if (!VUKBenchmarkCheck(state, arbitration.built(), "the arbitration list was not built"))
        return;
    VUKDataManager &store = arbitration.desk.arbitrator();
    // Collected before the loop so that the lookups are not timed with the writes. A section
    // without a detail table gets the table id -1.
    QList<std::pair<qint64, qint64>> lines; // line id, table id
    for (int s = 0; s < Arbitration::kSections; ++s) {
        const VUKTablePtr table = store.tableForDocIndex(1, VUKKeyerBatches::DocType, kVUKDetailTableType, s);
        for (const VUKLinePtr &line : store.detailLinesWithDocIndex(1, s))
            lines.append({line->lineId(), table ? table->tableId() : -1});
    }
    for (auto _ : state) {
        // 3 sections of 40 lines give 120. With 30 fields each, one iteration makes 3600 writes.
        // Any other number of lines fails the check, since the work would no longer be comparable.
        bool stored = lines.size() == Arbitration::kSections * Arbitration::kPairs;
        for (const auto &[lineId, tableId] : lines)
            for (int c = 0; c < Arbitration::kFields; ++c)
                stored = store.setFieldValueForLineId(lineId, c, tableId, QStringLiteral("value"), 0, false, 2) >= 0
                    && stored;
        if (!VUKBenchmarkCheck(state, stored, "a field could not be stored"))
            break;
    }
}

} // namespace

// Reported in milliseconds, the unit of the targets.
BENCHMARK(BM_ReloadRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadStoreWrites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharDiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharDiffEditTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharDiffWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharDiffWorstEditTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RematchEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RematchArchiveWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Created before any benchmark runs and kept until the last has ended, as Qt expects of its
    // application object.
    QCoreApplication application(argc, argv);
    return VUKRunBenchmarks(argc, argv);
}
