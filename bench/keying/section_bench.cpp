// The data-entry section on a generated set: BM_SectionLoad reads a section
// of 50 records x 30 columns (10 columns checked against a dictionary of
// 20,000 words, 5 against a date pattern) into its entries, sticky values,
// new row and validation; target under 100 ms, against its baseline
// BM_SectionDisplayList (the batch data manager's rows alone, which the load
// starts from). BM_StoreKeystroke is one keyed value from the grid's model
// until it is stored in the batch and validated; target p99 at most 2 ms
// (reported as the "p99_ms" counter over every keystroke of the run),
// against its baseline BM_StoreFieldOnly (the data manager's store alone).
// BM_DocumentSwitch is the enter-data mode's next document: the document
// left (completed, its sticky values kept), the next one laid out with its
// first section of 50 records x 30 columns loaded, and its page (an A4 scan
// at 300 dpi, JPEG) read and painted at fit into a 1200 x 900 view; target under 150 ms,
// against its baseline BM_DocumentSwitchParts (the same section load and page
// read without the mode).
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKBenchScanPage.h"
#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKDataSectionGridModel.h"
#include "VUKEnterDataMode.h"
#include "VUKError.h"
#include "VUKLine.h"
#include "VUKMainWindowControlling.h"
#include "VUKPageImage.h"
#include "VUKPageImageReader.h"
#include "VUKPrompts.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Times loading, storing and document switching over batches that are generated and keyed through
// the real section code, so the timed data comes from the same path as a keyer's. A SectionSet
// writes the dictionary, configuration and batch into a temporary folder, opens managers on them
// and keys every document. Two such sets are made once and shared: one document for the load and
// store cases, two documents with page images for the switch cases. The cases change these sets as
// they run, so each must leave behind records the next one accepts. Each pass checks its result
// and stops on a failure, so a broken set is not timed as a fast one.
constexpr int kRecords = 50;
constexpr int kColumns = 30;
constexpr int kDictionaryColumns = 10;
constexpr int kDateColumns = 5;

// The columns fall into three runs by index: 0 to 9 get the dictionary rules, 10 to 14 the date
// rule, 15 to 29 no rule. keyDocument() chooses its values by the same limits, so a change to one
// must be made in the other or the keyed records stop being valid.
QByteArray configuration()
{
    QByteArray rows;
    for (int c = 0; c < kColumns; ++c) {
        QByteArray rules;
        if (c < kDictionaryColumns)
            rules = "<Property name=\"validation\"><Value name=\"rule1\" value=\"dictionary\"/></Property>"
                    "<Property name=\"dictionary\"><Value name=\"dictionary\" value=\"names\"/></Property>"
                    "<Property name=\"picklist\"><Value name=\"dictionary\" value=\"names\"/></Property>";
        else if (c < kDictionaryColumns + kDateColumns)
            rules = "<Property name=\"validation\"><Value name=\"rule1\" value=\"date\"/></Property>";
        // The third argument fills all three places marked %3, so column 4 has order 4 and both
        // its header text and property name are C4. The rules are joined on after the substitution
        // and take no part in it.
        rows += QStringLiteral("<ConfigRow oid=\"%1\" configRowId=\"%2\" order=\"%3\" type=\"column\" "
                               "headerText=\"C%3\" dataPropertyName=\"C%3\">")
                    .arg(100 + c)
                    .arg(1000 + c)
                    .arg(c)
                    .toUtf8()
            + rules + "</ConfigRow>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<ProjectConfiguration xmlns=\"http://localhost/OstrelWebService/ProjectConfiguration\">"
           "<Batch defaultDocumentType=\"Census\"/><DocumentType documentTypeId=\"1\" name=\"Census\">"
           "<ConfigTable configTableId=\"11\" type=\"table\" name=\"Records\">"
        + rows + "</ConfigTable></DocumentType></ProjectConfiguration>";
}

// Builds the word from the decimal digits of i, lowest first, one syllable a digit: 12 gives "son"
// then "ker", so "Sonker". The loop body runs before its test, so 0 still yields a word, "Ba". i
// must not be negative, since its remainder indexes the table.
QString word(int i)
{
    static const char *const syllables[] = {"ba", "ker", "son", "mil", "ler", "an", "der", "ton", "wi", "li"};
    QString text;
    do {
        text += QLatin1String(syllables[i % 10]);
        i /= 10;
    } while (i > 0);
    text[0] = text[0].toUpper();
    return text;
}

// A set of one document whose record section holds 50 keyed records.
class SectionSet {
public:
    // Each step needs the one before: the files exist before the configuration and batch are
    // opened, and the validator has its paths before a section uses it. A failure is kept in m_ok
    // instead of ending the construction, so callers must ask ok() before they trust the records.
    explicit SectionSet(int documents = 1)
    {
        QByteArray dictionary = "<Dictionary>";
        for (int i = 0; i < 20000; ++i)
            dictionary += "<w>" + word(i).toUtf8() + "</w>";
        dictionary += "</Dictionary>";
        m_ok = write("names.dic", dictionary) && write("P1_config.xml", configuration());
        m_validator.setDictionaryPath(m_folder.path());
        m_validator.setUserDictionaryPath(m_folder.filePath(QStringLiteral("none")));
        m_validator.setRecentlyUsedCachePath(m_folder.filePath(QStringLiteral("vcmru.bin")));
        // Opened only after the configuration was written above, since the load result is tested
        // in the next statement.
        m_config = std::make_unique<VUKCConfigManager>(m_folder.filePath(QStringLiteral("P1_config.xml")));
        VUKError error;
        const QString batch = m_folder.filePath(QStringLiteral("Batch.xml"));
        m_ok = m_ok && !m_config->lastLoadFailed()
            && VUKBatchFile::writeNewBatchFile(batch, 1, QStringLiteral("Bench"), pages(documents), &error);
        m_data = std::make_unique<VUKDataManager>(batch);
        m_info.setKeyType(VUKDataSection::KeyerType);
        // Counts down so that document 1 is keyed last. That leaves both m_section and the current
        // document of m_info on document 1, which the cases on the shared set read by that index.
        for (int doc = documents; doc >= 1; --doc)
            keyDocument(doc);
    }

    // The names run from p1.jpg in document order. The batch, the saved pictures and the image
    // names given to the batch info all take them from here, so they agree.
    static QStringList pages(int documents)
    {
        QStringList names;
        for (int doc = 1; doc <= documents; ++doc)
            names.append(QStringLiteral("p%1.jpg").arg(doc));
        return names;
    }

    bool ok() const { return m_ok; }
    // The pointers behind these accessors are filled even when a step failed, but the section
    // exists only if at least one document was asked for.
    VUKDataSection &section() { return *m_section; }
    VUKDataManager &data() { return *m_data; }
    VUKCConfigManager &config() { return *m_config; }
    VUKBatchInfo &info() { return m_info; }
    VUKValidator &validator() { return m_validator; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    // A write that stores fewer bytes than given counts as a failure, as does a file that does not
    // open.
    bool write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    // The document type and the current document are set before the section is made, because the
    // section is built from the batch info's state. Once m_ok is false the && skips every further
    // setValue, so one refused value fails the whole set.
    void keyDocument(int doc)
    {
        m_data->setDocType(QStringLiteral("Census"), doc);
        m_info.setCurrentDocIndex(doc);
        m_info.setCurrentDocType(QStringLiteral("Census"));
        m_section = std::make_unique<VUKDataSection>(*m_data, *m_config, m_info, nullptr, 0, QPointF());
        m_section->setValidator(&m_validator);
        m_section->reload();
        for (int r = 0; r < kRecords; ++r) {
            // Grid columns are counted from 1 here, while configuration() counts from 0: grid
            // column 10 is configured column 9, the last with a dictionary.
            for (int c = 1; c <= kColumns; ++c) {
                // Every value must pass its column's check. The largest word number is 49 * 31 +
                // 10 = 1529, well inside the 20,000 words written. The day is 1 + r % 28, padded
                // to two digits, so row 0 gives 03-01-1851, row 27 gives 03-28-1851 and row 28
                // starts again at 01.
                const QString value = c <= kDictionaryColumns ? word(r * 31 + c)
                    : c <= kDictionaryColumns + kDateColumns
                    ? QStringLiteral("03-%1-1851").arg(1 + r % 28, 2, 10, QChar(u'0'))
                    : QStringLiteral("v%1").arg(r);
                m_ok = m_ok && m_section->setValue({VUKDataSection::DetailsGrid, r, c}, value);
            }
        }
        m_ok = m_ok && m_section->recordCount() == kRecords;
    }

    // Members are destroyed in reverse order, so the section goes before the managers, batch info
    // and validator it was given, and the folder with its files is removed last. Keep the folder
    // first and the section after what it uses.
    QTemporaryDir m_folder;
    VUKValidator m_validator;
    std::unique_ptr<VUKCConfigManager> m_config;
    std::unique_ptr<VUKDataManager> m_data;
    VUKBatchInfo m_info;
    std::unique_ptr<VUKDataSection> m_section;
    bool m_ok = false;
};

SectionSet &set()
{
    static SectionSet shared;
    return shared;
}

// Reloads the one section already built, so its construction is not in the time. Zero validation
// errors are required, which holds only while every case on this set stores words of the
// dictionary.
void BM_SectionLoad(benchmark::State &state)
{
    SectionSet &s = set();
    VUKBenchmarkCheck(state, s.ok(), "the set could not be made");
    for (auto _ : state) {
        s.section().reload();
        if (!VUKBenchmarkCheck(state, s.section().recordCount() == kRecords && s.section().validationErrorsCount() == 0,
                "the section did not load its records valid"))
            break;
    }
}

void BM_SectionDisplayList(benchmark::State &state)
{
    SectionSet &s = set();
    VUKBenchmarkCheck(state, s.ok(), "the set could not be made");
    for (auto _ : state) {
        qint64 tableId = -1;
        const QList<VUKLineData> rows = s.data().displayListForDocIndex(1, 1, 0, false, &tableId);
        if (!VUKBenchmarkCheck(state, rows.size() == kRecords, "the rows were not read"))
            break;
    }
}

void BM_StoreKeystroke(benchmark::State &state)
{
    SectionSet &s = set();
    VUKBenchmarkCheck(state, s.ok(), "the set could not be made");
    // Brings the section up to date with the batch before the model is laid over it, as other
    // cases may have stored values since.
    s.section().reload();
    VUKDataSectionGridModel model(s.section(), VUKDataSection::DetailsGrid);
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        // A dictionary column: the costliest check.
        const int row = i % kRecords;
        // i is raised here, after the row was taken and before the column is. The first pass
        // stores word 0 in row 0, column 2; the tenth stores word 9 in row 9, column 1. As 10
        // divides 50, a row meets the same column each time, so the run rewrites 50 cells. The
        // remainder keeps the words inside the dictionary.
        const QString value = word(i++ % 20000);
        QElapsedTimer timer;
        timer.start();
        const bool stored = model.setData(model.index(row, 1 + i % kDictionaryColumns), value);
        // The elapsed time is read before the vector may grow, so making the word, recording the
        // time and the check below stay out of the p99, though they count in the benchmark's own
        // time.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!VUKBenchmarkCheck(
                state, stored && s.section().validationErrorsCount() == 0, "the value was not stored valid"))
            break;
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        // The index is into the sorted times: of 1,000 keystrokes it takes number 990 counted from
        // 0, and a single keystroke gives index 0.
        state.counters["p99_ms"] = times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
    }
}

void BM_StoreFieldOnly(benchmark::State &state)
{
    SectionSet &s = set();
    VUKBenchmarkCheck(state, s.ok(), "the set could not be made");
    const qint64 tableId = s.section().detailTableId();
    // The lines are fetched once, before the loop, so only the store is timed and their ids are
    // used again on each round of 50.
    const VUKLineList lines = s.data().detailLinesWithDocIndex(1, 0);
    VUKBenchmarkCheck(state, lines.size() == kRecords, "the lines were not found");
    int i = 0;
    for (auto _ : state) {
        const VUKLinePtr &line = lines.at(i % kRecords);
        // Fields are counted from 0 here, unlike the grid columns of the keystroke case. Nothing
        // is validated, and a negative id means the store failed.
        const qint64 id
            = s.data().setFieldValueForLineId(line->lineId(), i % kDictionaryColumns, tableId, word(i), 0, false, 2);
        ++i;
        if (!VUKBenchmarkCheck(state, id >= 0, "the field was not stored"))
            break;
    }
}

// The enter-data mode's neighbours: the window moves to the next document
// (after the last, the first again) and no question is ever asked.
class SwitchWindow : public VUKMainWindowControlling {
public:
    SwitchWindow(VUKBatchInfo &info, VUKDataManager &data) : m_info(info), m_data(data) { }
    VUKEnterDataMode *mode = nullptr;
    // The remainder wraps the index, which starts at 1: of two documents, 1 goes to 2 and 2 goes
    // back to 1. Index and type are both set before the mode reloads, as the reload is what shows
    // the new document. If the mode refuses to go forward the index stays, and the benchmark's
    // check catches that.
    void selectNextDocument() override
    {
        if (!mode->canNavigateForward())
            return;
        const qint64 next = m_info.currentDocIndex() % m_info.docCount() + 1;
        m_info.setCurrentDocIndex(next);
        m_info.setCurrentDocType(m_data.docTypeForDocIndex(next));
        mode->reloadData();
    }
    void selectPrevDocument() override { }
    std::int32_t nextMode() const override { return EnterDataMode; }
    void setNextMode(std::int32_t) override { }
    void selectNextTab() override { }
    void openBatchForKeyingWithRole(std::int32_t) override { }
    void enableArbitrateMode(bool) override { }
    QWidget *mainWindow() const override { return nullptr; }

private:
    VUKBatchInfo &m_info;
    VUKDataManager &m_data;
};

// Counts each question and shows none. The callbacks are not called, so a switch that asked
// something would be left unanswered; the benchmark requires the count to stay 0.
class SilentPrompts : public VUKPrompts {
public:
    QObject *beginAlert(QWidget *, const Alert &, QObject *, AlertEnd) override
    {
        ++asked;
        return nullptr;
    }
    void beginValidationSheet(QWidget *, QObject *, std::function<void()>) override { ++asked; }
    int asked = 0;
};

constexpr int kDocuments = 2;

// Two documents of 50 keyed records each, with their pages.
struct SwitchSet {
    // Must be declared before pagesWritten, whose initializer saves the pictures into this set's
    // folder.
    SectionSet set{kDocuments};
    bool pagesWritten = writePages();

    bool writePages()
    {
        const QImage page = VUKBenchGreyScanPage();
        bool ok = true;
        for (const QString &name : SectionSet::pages(kDocuments))
            ok = ok && page.save(set.filePath(name), "JPEG", VUKBenchScanPageQuality);
        return ok;
    }
};

SwitchSet &switchSet()
{
    static SwitchSet shared;
    return shared;
}

// The page of the current document read and painted at fit into a 1200 x
// 900 view, as the page pane paints it.
bool showPage(SectionSet &s)
{
    // Image names are looked up by document index, so the list needs a filler at position 0; both
    // switch cases put an empty string there.
    const auto page = VUKPageImageReader::read(s.filePath(s.info().imageNames().value(s.info().currentDocIndex())));
    if (!page)
        return false;
    const QImage &pixels = page->pixels();
    QImage view(1200, 900, QImage::Format_RGB32);
    view.fill(Qt::gray);
    // The smaller ratio makes the whole page fit: 2480 x 3508 pixels give 0.484 across and 0.257
    // down, so 0.257 is used and the page is about 636 x 900.
    const double scale = std::min(1200.0 / pixels.width(), 900.0 / pixels.height());
    QPainter painter(&view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving before scaling keeps 600, 450 in view pixels. The picture is then drawn from minus
    // half its size, which puts its middle on the middle of the view.
    painter.translate(600, 450);
    painter.scale(scale, scale);
    painter.drawImage(QPointF(-pixels.width() / 2.0, -pixels.height() / 2.0), pixels);
    painter.end();
    // A middle pixel still in the background colour means nothing was painted there, so the page
    // image must not have exactly that grey at its centre.
    return view.pixel(600, 450) != QColor(Qt::gray).rgb();
}

void BM_DocumentSwitch(benchmark::State &state)
{
    SectionSet &s = switchSet().set;
    VUKBenchmarkCheck(state, s.ok() && switchSet().pagesWritten, "the set could not be made");
    s.info().setDocCount(kDocuments);
    s.info().setImageNames(QStringList{QString()} + SectionSet::pages(kDocuments));
    s.info().setImagePath(s.filePath(QString()));
    s.info().setCurrentDocIndex(1);
    s.info().setCurrentDocType(QStringLiteral("Census"));
    VUKUserDefaults defaults(s.filePath(QStringLiteral("prefs.ini")));
    SilentPrompts prompts;
    SwitchWindow window(s.info(), s.data());
    VUKEnterDataMode mode(s.info(), s.data(), s.config(), window, prompts, defaults, nullptr);
    // The mode takes the window in its constructor, so the window is made first and learns of the
    // mode only now. It must be set before selectNextDocument() is called.
    window.mode = &mode;
    mode.setValidator(&s.validator());
    mode.setPageSize(QSizeF(2480, 3508));
    // Lays out document 1 before the loop, so the first timed pass is a switch like the others.
    mode.reloadData();
    for (auto _ : state) {
        const qint64 from = s.info().currentDocIndex();
        window.selectNextDocument();
        const bool shown = showPage(s);
        if (!VUKBenchmarkCheck(state,
                shown && prompts.asked == 0 && s.info().currentDocIndex() != from && s.data().isDocumentComplete(from)
                    && mode.currentSection() && mode.currentSection()->recordCount() == kRecords,
                "the next document was not shown with its records and page"))
            break;
    }
}

void BM_DocumentSwitchParts(benchmark::State &state)
{
    SectionSet &s = switchSet().set;
    VUKBenchmarkCheck(state, s.ok() && switchSet().pagesWritten, "the set could not be made");
    // Set again here so that the case also works when it is run without BM_DocumentSwitch.
    s.info().setImageNames(QStringList{QString()} + SectionSet::pages(kDocuments));
    for (auto _ : state) {
        const qint64 doc = s.info().currentDocIndex() % kDocuments + 1;
        s.info().setCurrentDocIndex(doc);
        // A new section is built on every pass, so its construction and destruction are timed
        // along with the load.
        VUKDataSection section(s.data(), s.config(), s.info(), nullptr, 0, QPointF());
        section.setValidator(&s.validator());
        section.reload();
        if (!VUKBenchmarkCheck(
                state, showPage(s) && section.recordCount() == kRecords, "the section or the page was not loaded"))
            break;
    }
}

} // namespace

BENCHMARK(BM_DocumentSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentSwitchParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionDisplayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreKeystroke)->Unit(benchmark::kMicrosecond);
// Keep this after the load and keystroke cases: it stores word(i) without wrapping at 20,000, and
// they expect the same batch to have no validation errors.
BENCHMARK(BM_StoreFieldOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Both sets are function statics, so these calls make them and the cases later only fetch
    // them.
    return VUKRunBenchmarks(argc, argv, [] {
        set();
        switchSet();
    });
}
