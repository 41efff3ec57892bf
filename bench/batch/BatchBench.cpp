// The batch data manager on a generated batch of 100 documents x 50 records x
// 40 columns (about 40 MB): opening it against a bare libxml2 parse of the
// same file (target: at most 3x), saving it against a bare libxml2 save of
// that tree (target: at most 2x), the display list of one 50 x 40 detail
// section (target: at most 20 ms), and the counts of the keying statistics
// taken when a set is saved (target: at most 100 ms) against one bare walk
// over every field.
#include "VUKDataManager.h"
#include "VUKField.h"
#include "VUKTestBatchFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

namespace {

constexpr int kDocuments = 100;
constexpr int kRecords = 50;
constexpr int kColumns = 40;
constexpr int kHeaderLines = 10;

// Every document of form type "Census", with a header section of ten keyed
// lines and a detail section of kRecords lines of kColumns fields, each
// detail field with its focus rectangle, as inserting records makes them.
QByteArray generatedBatch()
{
    QStringList labels;
    for (int line = 0; line < kHeaderLines; ++line)
        labels.append(QStringLiteral("Header%1").arg(line));
    VUKTestBatchFile file;
    for (int document = 1; document <= kDocuments; ++document) {
        file.document(QStringLiteral("Census"), document % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
            .documentType(QStringLiteral("Census"))
            .headerTable(labels)
            .table(QStringLiteral("table"), kRecords, kColumns);
    }
    return file.text();
}

// The generated batch file, written once for every benchmark.
class GeneratedBatch {
public:
    static GeneratedBatch &shared()
    {
        static GeneratedBatch batch;
        return batch;
    }

    const QString &path() const { return m_path; }
    qint64 size() const { return m_size; }
    QString outputPath(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }

private:
    GeneratedBatch()
    {
        m_path = m_folder.filePath(QStringLiteral("Batch.xml"));
        QFile file(m_path);
        const QByteArray bytes = generatedBatch();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the generated batch");
        m_size = bytes.size();
    }

    QTemporaryDir m_folder;
    QString m_path;
    qint64 m_size = 0;
};

void setFileCounters(benchmark::State &state)
{
    const qint64 size = GeneratedBatch::shared().size();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = double(size) / 1e6;
}

std::unique_ptr<VUKDataManager> openedBatch(benchmark::State &state)
{
    auto manager = std::make_unique<VUKDataManager>(GeneratedBatch::shared().path());
    VUKBenchmarkCheck(state, !manager->lastReadFailed() && manager->countOfDocumentsInBatch() == kDocuments,
        "the generated batch did not open");
    return manager;
}

void BM_Libxml2Parse(benchmark::State &state)
{
    const std::string path = GeneratedBatch::shared().path().toStdString();
    for (auto _ : state) {
        xmlDocPtr document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
        if (!VUKBenchmarkCheck(state, document != nullptr, "libxml2 could not parse the batch"))
            break;
        state.PauseTiming();
        xmlFreeDoc(document);
        state.ResumeTiming();
    }
    setFileCounters(state);
}

// Giving the manager the file name: a new context, the schema, the file read
// into it. Closing the previous batch is not counted.
void BM_OpenBatch(benchmark::State &state)
{
    const QString path = GeneratedBatch::shared().path();
    VUKDataManager manager;
    for (auto _ : state) {
        manager.setBatchFileName(path);
        state.PauseTiming();
        if (!VUKBenchmarkCheck(state, !manager.lastReadFailed() && manager.countOfDocumentsInBatch() == kDocuments,
                "the generated batch did not open"))
            break;
        manager.setBatchFileName(QString());
        state.ResumeTiming();
    }
    setFileCounters(state);
}

void BM_Libxml2Save(benchmark::State &state)
{
    const GeneratedBatch &batch = GeneratedBatch::shared();
    xmlDocPtr document = xmlReadFile(batch.path().toStdString().c_str(), nullptr, XML_PARSE_NONET);
    VUKBenchmarkCheck(state, document != nullptr, "libxml2 could not parse the batch");
    const std::string path = batch.outputPath("libxml2-saved.xml").toStdString();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, xmlSaveFormatFileEnc(path.c_str(), document, "UTF-8", 1) >= 0,
                "libxml2 could not save the batch"))
            break;
    }
    xmlFreeDoc(document);
    setFileCounters(state);
}

void BM_SaveBatch(benchmark::State &state)
{
    const std::unique_ptr<VUKDataManager> manager = openedBatch(state);
    const QString path = GeneratedBatch::shared().outputPath("saved.xml");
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

BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayListDetails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchCounts)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv, [] { GeneratedBatch::shared(); });
}
