// The progress of every set in the list of sets is counted from its batch
// file whenever the list is rebuilt. Target: counting (copy, parse with the
// counter, removal of the copy) takes at most 1.15 times libxml2's SAX2 pass
// over the same files with empty handlers (BM_Libxml2SaxParse).
#include "VUKBatchProgressCounter.h"
#include "VUKBenchBatchFile.h"
#include "VUKConfigContext.h"

#include "VUKBenchmarkCheck.h"
#include "VUKSaxFloor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFiles = 20;
constexpr int kCountedDocuments = 38;
constexpr int kDetailLines = 40;
// Every document is of the form type it is keyed in, so each detail line counts.
constexpr int kRecordsKeyed = kCountedDocuments * kDetailLines;

// Twenty batch files of about 4 MB: per document a header of 20 fields and a
// detail table of 40 records of 12 fields, each field with its rectangle.
class BatchFiles {
public:
    static BatchFiles &shared()
    {
        static BatchFiles files;
        return files;
    }

    const QStringList &paths() const { return m_paths; }
    qint64 totalBytes() const { return m_totalBytes; }
    const VUKConfigBatchPtr &row() const { return m_row; }

private:
    BatchFiles()
    {
        VUKBenchBatchFile file;
        file.documents = kCountedDocuments;
        file.formType = QStringLiteral("Births");
        file.tables = {{QStringLiteral("single"), 20, 2}, {QStringLiteral("table"), kDetailLines, 12}};
        for (int index = 0; index < kFiles; ++index) {
            const QString folder = m_folder.filePath(QString::number(index));
            QDir().mkpath(folder);
            m_paths.append(folder + QStringLiteral("/Batch.xml"));
            // Written once, copied to the others.
            if (!(index == 0 ? file.write(m_paths.last()) : QFile::copy(m_paths.constFirst(), m_paths.last())))
                qFatal("cannot write the generated batch files");
            m_totalBytes += QFileInfo(m_paths.last()).size();
        }
        m_context = VUKConfigContext::initToolConfigContext();
        m_row = m_context->createBatch();
        m_row->setRole(QStringLiteral("Keyer"));
        m_row->setDocumentCount(kCountedDocuments + 1);
    }

    QTemporaryDir m_folder;
    QStringList m_paths;
    qint64 m_totalBytes = 0;
    std::unique_ptr<VUKConfigContext> m_context;
    VUKConfigBatchPtr m_row;
};

void BM_Libxml2SaxParse(benchmark::State &state)
{
    const BatchFiles &files = BatchFiles::shared();
    for (auto _ : state) {
        bool parsed = true;
        for (const QString &path : files.paths())
            parsed = VUKSaxFloor::parseFile(QFile::encodeName(path).toStdString()) && parsed;
        if (!VUKBenchmarkCheck(state, parsed, "a batch file could not be parsed"))
            break;
    }
    state.SetBytesProcessed(state.iterations() * files.totalBytes());
    state.counters["file_MB"] = double(files.totalBytes()) / kFiles / 1e6;
}

void BM_ProgressCount(benchmark::State &state)
{
    const BatchFiles &files = BatchFiles::shared();
    // Every file holds the same keyed records, so every count must give the
    // text a first count (not timed) gave: records keyed, not the text of a
    // set without a file.
    const QString expected = VUKBatchProgressCounter::progressForBatchFile(files.paths().constFirst(), files.row());
    const QString withoutFile = VUKBatchProgressCounter::progressForBatchFile(
        files.paths().constFirst() + QStringLiteral(".missing"), files.row());
    VUKBenchmarkCheck(state,
        !expected.isEmpty() && expected != withoutFile && expected.contains(QString::number(kRecordsKeyed)),
        "the first count did not count the records: " + expected.toStdString());
    for (auto _ : state) {
        bool counted = true;
        for (const QString &path : files.paths())
            counted = VUKBatchProgressCounter::progressForBatchFile(path, files.row()) == expected && counted;
        if (!VUKBenchmarkCheck(state, counted, "a count gave another text than " + expected.toStdString()))
            break;
    }
    state.SetLabel(expected.toStdString());
    state.SetBytesProcessed(state.iterations() * files.totalBytes());
    state.counters["file_MB"] = double(files.totalBytes()) / kFiles / 1e6;
}

} // namespace

BENCHMARK(BM_Libxml2SaxParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressCount)->Unit(benchmark::kMillisecond);
