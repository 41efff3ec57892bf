// The object store against bare libxml2 on the same batch-like documents of
// about 4 MB and 40 MB: reading a context against libxml2's streaming SAX2
// pass over the same bytes with empty handlers (BM_Libxml2SaxPass), writing
// a context against libxml2 saving a tree of the document with the same
// durable replace (BM_Libxml2Save), and emptying a 40 MB context. Targets:
// read <= 1.5x the pass, write <= 1.2x the save, cleanup <= 100 ms, peak
// memory while reading <= 6x the file size (counter "peak_x_file").
#include "BatchDocumentGenerator.h"
#include "VUKDDataManager.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestContext.h"
#include "support/VUKDTestRecord.h"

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
#include <malloc.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

// The benchmarks take an index into this array as their argument, not a document count: 0 selects
// 10 documents, 1 selects 100. Fixture keeps its files and bytes under the same index, and its
// array and loop are sized for two entries.
constexpr int kDocumentsPerSize[] = {10, 100}; // about 4 MB and 40 MB

// Holds what the benchmarks share: the schema, the generated documents in memory and as files, and
// the temporary folder that also takes their output. It is built once, on the first call to
// shared().
class Fixture {
public:
    static Fixture &shared()
    {
        static Fixture instance;
        return instance;
    }

    QString documentPath(int size) const { return m_folder.filePath(QStringLiteral("batch%1.xml").arg(size)); }
    const QByteArray &bytes(int size) const { return m_bytes[size]; }
    QString outputPath(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<VUKDTestContext> makeContext() const
    {
        return std::make_unique<VUKDTestContext>(m_schema, QStringList{QStringLiteral("Batch")});
    }
    std::unique_ptr<VUKDTestContext> readContext(int size) const
    {
        auto context = makeContext();
        if (!context->readFromURL(QUrl::fromLocalFile(documentPath(size))))
            return nullptr;
        return context;
    }

private:
    Fixture()
    {
        VUKDTestRecord::registerTables(BatchDocumentGenerator::tableNames());
        m_schema = VUKDSchemaFile::load(BatchDocumentGenerator::schema(), m_folder.path());
        for (int size = 0; size < 2; ++size) {
            m_bytes[size] = BatchDocumentGenerator::document(kDocumentsPerSize[size]);
            // The file object closes at the end of each pass, which flushes the bytes before a
            // benchmark opens the path; a short write stops the program.
            QFile file(documentPath(size));
            if (!file.open(QIODevice::WriteOnly) || file.write(m_bytes[size]) != m_bytes[size].size())
                qFatal("cannot write the generated document");
        }
    }

    // Must stay above m_folder, whose initializer uses the path of this directory: members are
    // initialized in declaration order.
    QTemporaryDir m_folderHolder;
    QDir m_folder{m_folderHolder.path()};
    std::shared_ptr<VUKDSchema> m_schema;
    QByteArray m_bytes[2];
};

long long processMemory(const char *field)
{
    // The field name must include its colon and start the line. The kernel reports kB, so a line
    // reading VmRSS: 2048 kB yields 2048 * 1024 = 2097152 bytes; a missing field yields 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size())) * 1024;
    }
    return 0;
}

// The peak memory that one read adds to the process, in multiples of the
// file size; nothing when the read failed.
std::optional<double> peakMemoryOfOneRead(int size)
{
    const Fixture &fixture = Fixture::shared();
    // The fixture exists by now, so its documents count in the baseline and not in the growth.
    // Freed heap goes back to the system first; otherwise the read could reuse it and appear
    // cheaper than it is.
    malloc_trim(0);
    // The temporary stream is destroyed at the end of this statement, so the reset is flushed to
    // the kernel before the baseline is taken.
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak resident size
    const long long before = processMemory("VmRSS:");
    auto context = fixture.readContext(size);
    const long long peak = processMemory("VmHWM:");
    if (!context)
        return std::nullopt;
    return double(peak - before) / double(fixture.bytes(size).size());
}

// The records a context read from the document holds: every field and its
// rectangle.
double fieldAndRectangleCount(VUKDTestContext &context)
{
    VUKDDataManager *fields = context.managerForTable(QStringLiteral("Field"));
    VUKDDataManager *rectangles = context.managerForTable(QStringLiteral("Coords"));
    return fields && rectangles ? double(fields->allObjectsCount() + rectangles->allObjectsCount()) : 0;
}

void setCommonCounters(benchmark::State &state, int size)
{
    // Uses the size of the generated input for reads and writes alike, so rates compare across
    // benchmarks even where the saved file has another length.
    state.SetBytesProcessed(state.iterations() * Fixture::shared().bytes(size).size());
    state.counters["file_MB"] = double(Fixture::shared().bytes(size).size()) / 1e6;
}

// The floor of reading.
void BM_Libxml2SaxPass(benchmark::State &state)
{
    const int size = int(state.range(0));
    const std::string path = Fixture::shared().documentPath(size).toStdString();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, VUKSaxFloor::parseFile(path), "libxml2 could not parse the document"))
            break;
    }
    setCommonCounters(state, size);
}

void BM_ObjectStoreRead(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    const std::optional<double> peak = peakMemoryOfOneRead(size);
    if (!VUKBenchmarkCheck(state, peak.has_value(), "the document could not be read"))
        return;
    state.counters["peak_x_file"] = *peak;
    // Every field of every line, each with its rectangle.
    const double expectedRecords = 2.0 * kDocumentsPerSize[size] * BatchDocumentGenerator::LinesPerDocument
        * BatchDocumentGenerator::FieldsPerLine;
    for (auto _ : state) {
        state.PauseTiming();
        auto context = fixture.makeContext();
        state.ResumeTiming();
        const bool read = context->readFromURL(QUrl::fromLocalFile(fixture.documentPath(size)));
        if (!VUKBenchmarkCheck(state, read, "the document could not be read"))
            break;
        // Counting and destroying the context are left out of the time; the timer runs again
        // before the iteration ends.
        state.PauseTiming();
        const double records = fieldAndRectangleCount(*context);
        state.counters["records"] = records;
        context.reset();
        // Index 0 expects 2 * 10 * 50 * 40 = 40000 records, index 1 expects 400000. Whole numbers
        // of this size are exact in a double, so they can be compared for equality.
        if (!VUKBenchmarkCheck(state, records == expectedRecords, "the context holds the wrong number of records"))
            break;
        state.ResumeTiming();
    }
    setCommonCounters(state, size);
}

void BM_Libxml2Save(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    const QByteArray &bytes = fixture.bytes(size);
    // Parsed once outside the loop, so that only saving is timed. This function owns the tree and
    // frees it below with xmlFreeDoc, which accepts null.
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    VUKBenchmarkCheck(state, document != nullptr, "libxml2 could not parse the document");
    const std::string path = fixture.outputPath("libxml2-saved.xml").toStdString();
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, VUKLibxml2SaveDurably(document, path), "libxml2 could not save"))
            break;
    }
    xmlFreeDoc(document);
    // The same document as the object store writes.
    const auto context = fixture.readContext(size);
    // After the timing, the store writes the same input with the arguments BM_ObjectStoreWrite
    // uses, and the two files are compared, so that the two benchmarks are held to saving the same
    // document.
    const QUrl storeSaved = QUrl::fromLocalFile(fixture.outputPath("store-saved-for-libxml2.xml"));
    VUKBenchmarkCheck(state, context && context->writeToURL(storeSaved, true), "the context could not be written");
    VUKBenchmarkCheck(state, VUKSameSavedDocument(path, storeSaved.toLocalFile().toStdString()),
        "libxml2 did not save the document the object store writes");
    setCommonCounters(state, size);
}

void BM_ObjectStoreWrite(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    // One context serves every iteration and goes to the same path, so reading is not timed and
    // writes after the first replace an existing file.
    const auto context = fixture.readContext(size);
    VUKBenchmarkCheck(state, context != nullptr, "the document could not be read");
    const QUrl url = QUrl::fromLocalFile(fixture.outputPath("store-saved.xml"));
    for (auto _ : state) {
        if (!VUKBenchmarkCheck(state, context->writeToURL(url, true), "the context could not be written"))
            break;
    }
    setCommonCounters(state, size);
}

void BM_ObjectStoreCleanup(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    for (auto _ : state) {
        state.PauseTiming();
        // cleanup() empties the context, so each iteration needs a freshly read one. Requiring
        // records beforehand keeps the later check for zero from passing on a context that was
        // empty from the start.
        auto context = fixture.readContext(size);
        if (!VUKBenchmarkCheck(
                state, context && fieldAndRectangleCount(*context) > 0, "the document could not be read"))
            break;
        state.ResumeTiming();
        context->cleanup();
        state.PauseTiming();
        const bool emptied = fieldAndRectangleCount(*context) == 0;
        context.reset();
        if (!VUKBenchmarkCheck(state, emptied, "cleanup left records behind"))
            break;
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(fixture.bytes(size).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_Libxml2SaxPass)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectStoreRead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Save)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectStoreWrite)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// Runs only the larger document. The fixed count limits the untimed reads of that file to five; a
// count chosen from the short timed part could demand many more.
BENCHMARK(BM_ObjectStoreCleanup)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv, [] { Fixture::shared(); });
}
