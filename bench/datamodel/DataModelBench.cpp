// The object store against bare libxml2 on the same batch-like documents of
// about 4 MB and 40 MB: reading a context against a parse into a tree,
// writing a context against saving that tree, and emptying a 40 MB context.
// Targets: read <= 3x the parse, write <= 2x the save, cleanup <= 100 ms,
// peak memory while reading <= 6x the file size (counter "peak_x_file").
#include "BatchDocumentGenerator.h"
#include "VUKDDataManager.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestContext.h"
#include "support/VUKDTestRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VUKBenchmarkMain.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kDocumentsPerSize[] = {10, 100}; // about 4 MB and 40 MB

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
            QFile file(documentPath(size));
            if (file.open(QIODevice::WriteOnly))
                file.write(m_bytes[size]);
        }
    }

    QTemporaryDir m_folderHolder;
    QDir m_folder{m_folderHolder.path()};
    std::shared_ptr<VUKDSchema> m_schema;
    QByteArray m_bytes[2];
};

long long processMemory(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size())) * 1024;
    }
    return 0;
}

// The peak memory that one read adds to the process, in multiples of the file size.
double peakMemoryOfOneRead(int size)
{
    const Fixture &fixture = Fixture::shared();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak resident size
    const long long before = processMemory("VmRSS:");
    auto context = fixture.readContext(size);
    const long long peak = processMemory("VmHWM:");
    return double(peak - before) / double(fixture.bytes(size).size());
}

void setCommonCounters(benchmark::State &state, int size)
{
    state.SetBytesProcessed(state.iterations() * Fixture::shared().bytes(size).size());
    state.counters["file_MB"] = double(Fixture::shared().bytes(size).size()) / 1e6;
}

void BM_Libxml2Parse(benchmark::State &state)
{
    const int size = int(state.range(0));
    const QByteArray &bytes = Fixture::shared().bytes(size);
    for (auto _ : state) {
        xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        state.PauseTiming();
        if (!document)
            state.SkipWithError("libxml2 could not parse the document");
        xmlFreeDoc(document);
        state.ResumeTiming();
    }
    setCommonCounters(state, size);
}

void BM_ObjectStoreRead(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    state.counters["peak_x_file"] = peakMemoryOfOneRead(size);
    for (auto _ : state) {
        state.PauseTiming();
        auto context = fixture.makeContext();
        state.ResumeTiming();
        if (!context->readFromURL(QUrl::fromLocalFile(fixture.documentPath(size))))
            state.SkipWithError("the document could not be read");
        state.PauseTiming();
        state.counters["records"] = double(context->managerForTable(QStringLiteral("Field"))->allObjectsCount()
            + context->managerForTable(QStringLiteral("Coords"))->allObjectsCount());
        context.reset();
        state.ResumeTiming();
    }
    setCommonCounters(state, size);
}

void BM_Libxml2Save(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    const QByteArray &bytes = fixture.bytes(size);
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    const std::string path = fixture.outputPath("libxml2-saved.xml").toStdString();
    for (auto _ : state) {
        if (xmlSaveFormatFileEnc(path.c_str(), document, "UTF-8", 1) < 0)
            state.SkipWithError("libxml2 could not save the document");
    }
    xmlFreeDoc(document);
    setCommonCounters(state, size);
}

void BM_ObjectStoreWrite(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    const auto context = fixture.readContext(size);
    const QUrl url = QUrl::fromLocalFile(fixture.outputPath("store-saved.xml"));
    for (auto _ : state) {
        if (!context || !context->writeToURL(url, true))
            state.SkipWithError("the context could not be written");
    }
    setCommonCounters(state, size);
}

void BM_ObjectStoreCleanup(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Fixture &fixture = Fixture::shared();
    for (auto _ : state) {
        state.PauseTiming();
        auto context = fixture.readContext(size);
        if (!context)
            state.SkipWithError("the document could not be read");
        state.ResumeTiming();
        context->cleanup();
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(fixture.bytes(size).size()) / 1e6;
}

} // namespace

BENCHMARK(BM_Libxml2Parse)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectStoreRead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Save)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectStoreWrite)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectStoreCleanup)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return VUKRunBenchmarks(argc, argv, [] { Fixture::shared(); });
}
