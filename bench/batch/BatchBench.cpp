// The batch data manager on a generated batch of 100 documents x 50 records x
// 40 columns (about 40 MB), written by the program's own batch context:
// opening it (target: at most 1.5x libxml2's SAX2 pass over the same file
// with empty handlers, BM_Libxml2SaxPass, the least any reader of the file
// does; counter peak_x_file, the peak heap of the opening over the file's
// size, at most 8), and opening a file of one million tiny records for its
// peak heap (at most 8x the file); saving it (target: at most 1.2x
// libxml2 saving a tree of the same file with the same durable replace,
// BM_Libxml2Save); the display list of one 50 x 40 detail section (target:
// at most 20 ms); and the counts of the keying statistics taken when a set
// is saved (target: at most 100 ms) against one bare walk over every field.
#include "VUKBenchBatchFile.h"
#include "VUKCountingAllocator.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDataManager.h"
#include "VUKField.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"
#include "VUKLibxml2Save.h"
#include "VUKSaxFloor.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kDocuments = 100;
constexpr int kRecords = 50;
constexpr int kColumns = 40;
constexpr int kHeaderLines = 10;
// The file of tiny records: one document whose one table holds this many
// lines, each a record of its key and order and nothing else.
constexpr int kTinyRecords = 1'000'000;

// Every document of form type "Census", every third one complete, with a
// header section of ten keyed lines and a detail section of kRecords lines of
// kColumns fields, each detail field with its focus rectangle, as inserting
// records makes them.
VUKBenchBatchFile generatedBatch()
{
    VUKBenchBatchFile file;
    file.documents = kDocuments;
    file.allComplete = false;
    for (int line = 0; line < kHeaderLines; ++line)
        file.headerLabels.append(QStringLiteral("Header%1").arg(line));
    file.tables = {{QStringLiteral("table"), kRecords, kColumns}};
    return file;
}

VUKBenchBatchFile tinyRecords()
{
    VUKBenchBatchFile file;
    file.tables = {{QStringLiteral("table"), kTinyRecords, 0}};
    return file;
}

// The generated batch files, written once for every benchmark.
class GeneratedBatches {
public:
    enum Kind { Fields = 0, TinyRecords = 1 };

    static GeneratedBatches &shared()
    {
        static GeneratedBatches batches;
        return batches;
    }

    QString path(int kind = Fields) const { return m_folder.filePath(kind == Fields ? "Batch.xml" : "Tiny.xml"); }
    qint64 size(int kind = Fields) const { return m_sizes[kind]; }
    QString outputPath(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }

private:
    GeneratedBatches()
    {
        if (!generatedBatch().write(path(Fields)) || !tinyRecords().write(path(TinyRecords)))
            qFatal("cannot write the generated batch files");
        m_sizes[Fields] = QFileInfo(path(Fields)).size();
        m_sizes[TinyRecords] = QFileInfo(path(TinyRecords)).size();
    }

    QTemporaryDir m_folder;
    qint64 m_sizes[2] = {};
};

void setFileCounters(benchmark::State &state, int kind = GeneratedBatches::Fields)
{
    const qint64 size = GeneratedBatches::shared().size(kind);
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = double(size) / 1e6;
}

bool opened(VUKDataManager &manager, int kind)
{
    if (manager.lastReadFailed())
        return false;
    return kind == GeneratedBatches::Fields
        ? manager.countOfDocumentsInBatch() == kDocuments
        : manager.batchDC()->lineManager()->allObjectsCount() == quint64(kTinyRecords);
}

std::unique_ptr<VUKDataManager> openedBatch(benchmark::State &state)
{
    auto manager = std::make_unique<VUKDataManager>(GeneratedBatches::shared().path());
    VUKBenchmarkCheck(state, opened(*manager, GeneratedBatches::Fields), "the generated batch did not open");
    return manager;
}

// The floor of opening: libxml2's SAX2 pass over the file's bytes with
// handlers that do nothing.
void BM_Libxml2SaxPass(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const std::string path = GeneratedBatches::shared().path(kind).toStdString();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, VUKSaxFloor::parseFile(path), "libxml2 could not parse the batch"))
            break;
    }
    setFileCounters(state, kind);
}

// Giving the manager the file name: a new context, the schema, the file read
// into it. Closing the previous batch is not counted. Counter peak_x_file:
// the most heap the opening held at once over the file's size.
void BM_OpenBatch(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString path = GeneratedBatches::shared().path(kind);
    VUKDataManager manager;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = VUKCountingAllocator::current();
        VUKCountingAllocator::resetPeak();
        manager.setBatchFileName(path);
        state.PauseTiming();
        peak = std::max(peak, VUKCountingAllocator::peak() - before);
        if (!VUKBenchmarkCheck(state, opened(manager, kind), "the generated batch did not open"))
            break;
        manager.setBatchFileName(QString());
        state.ResumeTiming();
    }
    setFileCounters(state, kind);
    state.counters["peak_x_file"] = double(peak) / double(GeneratedBatches::shared().size(kind));
}

// The baseline of saving: libxml2 writing a tree of the same file (built
// before the timing) with the same durable replace. It writes the very bytes
// the program saves (checked against the program's own save of the batch).
void BM_Libxml2Save(benchmark::State &state)
{
    const GeneratedBatches &batches = GeneratedBatches::shared();
    xmlDocPtr document = xmlReadFile(batches.path().toStdString().c_str(), nullptr, XML_PARSE_NONET);
    VUKBenchmarkCheck(state, document != nullptr, "libxml2 could not parse the batch");
    const std::string path = batches.outputPath("libxml2-saved.xml").toStdString();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, VUKLibxml2SaveDurably(document, path), "libxml2 could not save the batch"))
            break;
    }
    xmlFreeDoc(document);
    const QString programSaved = batches.outputPath("program-saved.xml");
    VUKBenchmarkCheck(state, openedBatch(state)->saveBatchToFile(programSaved), "the batch could not be saved");
    VUKBenchmarkCheck(state, VUKSameSavedDocument(path, programSaved.toStdString()),
        "libxml2 did not save the document the program saves");
    setFileCounters(state);
}

void BM_SaveBatch(benchmark::State &state)
{
    const std::unique_ptr<VUKDataManager> manager = openedBatch(state);
    const QString path = GeneratedBatches::shared().outputPath("saved.xml");
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, manager->saveBatchToFile(path), "the batch could not be saved"))
            break;
    }
    setFileCounters(state);
}
// The rows of one document's 50 x 40 detail section, as the grid asks for
// them each time the document is shown; the documents are taken in turn.
void BM_DisplayListDetails(benchmark::State &state)
{
    const std::unique_ptr<VUKDataManager> manager = openedBatch(state);
    qint64 document = 0;
    for (auto _ : state) {
        qint64 tableId = 0;
        const QList<VUKLineData> rows
            = manager->displayListForDocIndex(document % kDocuments + 1, 1, 0, false, &tableId);
        if (!VUKBenchmarkCheck(state, rows.size() == kRecords && rows.constFirst().fields().size() == kColumns,
                "the display list is not 50 x 40"))
            break;
        benchmark::DoNotOptimize(rows);
        ++document;
    }
    state.counters["cells"] = double(kRecords * kColumns);
}

// Every count the statistics of a set are saved with, as saving a review set
// asks for them.
void BM_BatchCounts(benchmark::State &state)
{
    const std::unique_ptr<VUKDataManager> manager = openedBatch(state);
    qint64 total = 0;
    for (auto _ : state) {
        const qint64 records = manager->totalRecordsCount();
        const qint64 characters = manager->totalCharsCount();
        total = records + characters + manager->fieldsCountUsingBlanks(false) + manager->fieldsCountWithArbA()
            + manager->fieldsCountWithArbB() + manager->fieldsCountWithArbC() + manager->arbitrateRecordCount()
            + manager->reviewDifferencesCount();
        benchmark::DoNotOptimize(total);
        // Every detail record is keyed: counts of nothing would time an empty batch.
        if (!VUKBenchmarkCheck(state, records >= kDocuments * kRecords && characters > 0, "the batch counts nothing"))
            break;
    }
    state.counters["records"] = double(manager->totalRecordsCount());
    state.counters["fields"] = double(manager->allFields().size());
}

// The least any count does: one walk over every field reading its value.
void BM_FieldWalk(benchmark::State &state)
{
    const std::unique_ptr<VUKDataManager> manager = openedBatch(state);
    for (auto _ : state) {
        qint64 characters = 0;
        for (const VUKFieldPtr &field : manager->allFields())
            characters += field->value().size();
        benchmark::DoNotOptimize(characters);
        if (!VUKBenchmarkCheck(state, characters > 0, "the walk read no values"))
            break;
    }
}

} // namespace

BENCHMARK(BM_Libxml2SaxPass)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBatch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayListDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchCounts)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv, [] { GeneratedBatches::shared(); });
}
