// Opens both arbitration modes on fixture batch files and drawn page images:
// the set-form-type mode and the arbitrate mode with its matching and
// arbitrating steps. Help texts show in a plain text browser (no web engine),
// preferences are kept in the temporary folder.
//
//   arbitration-harness                       a window to click through
//   arbitration-harness --screenshots <dir>   saves set-form-types.png,
//                                             match-records.png and
//                                             arbitrate-records.png, then quits
#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKDesktopURLOpener.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKSetFormTypeModeController.h"
#include "VUKUserDefaults.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextStream>

namespace {

// Shows the help pages (data addresses holding HTML) as rich text.
class TextHelpView : public VUKWebView {
public:
    // The view keeps ownership of the browser, though a parent widget may delete it first.
    QWidget *widget() override { return m_browser; }
    void setDefaultFont(const QString &family, int size) override { m_browser->setFont(QFont(family, size)); }
    void load(const QUrl &url) override
    {
        m_url = url;
        const QString text = url.toString();
        // What follows the first comma is decoded as Base64: `data:text/html;base64,PGI+` gives
        // `<b>`. Without a comma `indexOf` answers -1, so the whole address is decoded.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        m_browser->setHtml(QString::fromUtf8(QByteArray::fromBase64(text.mid(comma + 1).toLatin1())));
    }
    QUrl url() const override { return m_url; }
    void setNavigationHandler(NavigationHandler) override { }
    // The handler is dropped, so code that waits for a load to finish is never called back with
    // this view.
    void setLoadFinishedHandler(std::function<void(bool)>) override { }
    // The QPointer is null once a parent has deleted the browser, and deleting null does nothing,
    // so the widget is never deleted twice.
    ~TextHelpView() override { delete m_browser.data(); }

private:
    QPointer<QTextBrowser> m_browser = new QTextBrowser;
    QUrl m_url;
};

// A page of a register: a title and ruled lines.
bool drawPage(const QString &path, const QString &title)
{
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(QColor(245, 240, 225));
    QPainter painter(&page);
    painter.setFont(QFont(QStringLiteral("Serif"), 28));
    painter.drawText(QRect(0, 40, 850, 60), Qt::AlignCenter, title);
    painter.setPen(QColor(120, 110, 90));
    // Draws 20 lines, at y = 160, 205 and so on to 1015, all below the title's band (40 to 100).
    for (int y = 160; y < 1060; y += 45)
        painter.drawLine(60, y, 790, y);
    // Painting has to end before the image is saved, while the painter still exists.
    painter.end();
    return page.save(path);
}

// Keyer A and keyer B disagree on a few values of two sections and on the
// second image's form type.
void fillDesk(VUKArbitrationDesk &desk)
{
    // The rows differ in letter case, spelling, punctuation, a digit (7 against 1) and `#BLANK`
    // against an empty value; the document day differs as well (3 against 8). Ann, Tom and the
    // month agree, so equal values appear beside the conflicts.
    desk.addMatchedSection(0, {{"McDonald", "Ann", "34"}, {"Jon Smith", "Tom", "7"}, {"St.Paul", "#BLANK", "61"}},
        {{"Mcdonald", "Ann", "34"}, {"John Smith", "Tom", "1"}, {"St Paul", "", "61"}},
        {{"Document Day", "3"}, {"Document Month", "May"}}, {{"Document Day", "8"}, {"Document Month", "May"}});
    desk.addMatchedSection(
        1, {{"Gray", "Eve", "9"}, {"Lee", "#ILLEGIBLE", "12"}}, {{"Grey", "Eve", "9"}, {"Lee", "Bob", "12"}});
    desk.keyerA()->setDocType(QStringLiteral("None"), 2);
    desk.keyerB()->setDocType(QStringLiteral("Other"), 2);
}

bool save(QWidget &window, const QDir &folder, const QString &name)
{
    // Delivers pending layout and paint events first, so the picture shows the state just set.
    QApplication::processEvents();
    return window.grab().save(folder.filePath(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshots"));
    // `value` answers a null string past the end of the list, so `--screenshots` without a folder
    // opens the window just as no option does.
    const QString screenshots = at >= 0 ? arguments.value(at + 1) : QString();

    VUKArbitrationDesk desk;
    fillDesk(desk);
    if (!desk.ok()) {
        QTextStream(stderr) << "the fixture batch files could not be made\n";
        // Exit code 2 means the harness could not be set up; 1, at the end, means a picture or the
        // section check failed.
        return 2;
    }

    // Declared before the preferences and the window, so the folder with the pages and
    // `preferences.conf` is removed only after they are gone.
    QTemporaryDir pages;
    const QDir pageFolder(pages.path());
    if (!drawPage(pageFolder.filePath(QStringLiteral("p1.jpg")), QStringLiteral("Census 1850"))
        || !drawPage(pageFolder.filePath(QStringLiteral("p2.jpg")), QStringLiteral("Parish notes"))) {
        QTextStream(stderr) << "the page images could not be made\n";
        return 2;
    }
    desk.batchInfo().setImagePath(pages.path());
    VUKUserDefaults defaults(pageFolder.filePath(QStringLiteral("preferences.conf")));
    VUKMessageBoxPrompter prompter;
    VUKDesktopURLOpener browser;
    VUKArbitrationModeServices services;
    // The services refer to local objects declared above the window; locals go in reverse order,
    // so the window and its tabs are destroyed while these still exist.
    services.opener = &browser;
    services.makeWebView = [] { return std::make_unique<TextHelpView>(); };
    services.defaults = &defaults;
    services.prompts = &prompter;

    QTabWidget window;
    window.setWindowTitle(QStringLiteral("Arbitration harness"));
    auto *formTypes = new VUKSetFormTypeModeController(services);
    auto *arbitrate = new VUKArbitrateModeController(services);
    // `addTab` gives the page to the tab widget, which deletes it; the first page added also
    // becomes the current one.
    window.addTab(formTypes, QStringLiteral("Set Form Types"));
    window.addTab(arbitrate, QStringLiteral("Arbitrate"));
    window.resize(1100, 700);
    window.show();

    formTypes->setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    // The first tab is current from the start and no change of tab will announce it, so its
    // content is shown by hand.
    formTypes->displayContent();
    arbitrate->setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    // The second tab fills itself each time it is chosen. Its sources are set before this, since
    // `displayContent` runs as soon as the tab changes.
    QObject::connect(&window, &QTabWidget::currentChanged, arbitrate, [&](int index) {
        if (index == 1)
            arbitrate->displayContent();
    });

    if (screenshots.isNull())
        return app.exec();

    const QDir folder(screenshots);
    // `mkpath` makes missing parent folders too, so a nested path may be given.
    if (!folder.exists() && !QDir().mkpath(screenshots))
        return 2;
    bool saved = save(window, folder, QStringLiteral("set-form-types.png"));
    // The signal is handled within this call, so the arbitrate content is displayed before the
    // next picture is taken.
    window.setCurrentIndex(1);
    // `save` stands left of `&&` so that it runs even after an earlier picture failed; with the
    // operands swapped, one failure would skip the rest.
    saved = save(window, folder, QStringLiteral("match-records.png")) && saved;
    arbitrate->selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    saved = save(window, folder, QStringLiteral("arbitrate-records.png")) && saved;
    // The records step lists both sections.
    const bool listed = arbitrate->arbitrateRecords()->model()->sections().size() == 2;
    return saved && listed ? 0 : 1;
}
