// Opens both arbitration modes on fixture batch files: the set-form-type
// mode and the arbitrate mode with its matching and arbitrating steps.
//
//   arbitration-harness                       a window to click through
//   arbitration-harness --screenshots <dir>   saves set-form-types.png,
//                                             match-records.png and
//                                             arbitrate-records.png, then quits
#include "VUKArbitrateModeController.h"
#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationDesk.h"
#include "VUKSetFormTypeModeController.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

namespace {

// Keyer A and keyer B disagree on a few values of two sections and on the
// second image's form type.
void fillDesk(VUKArbitrationDesk &desk)
{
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
    QApplication::processEvents();
    return window.grab().save(folder.filePath(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshots"));
    const QString screenshots = at >= 0 ? arguments.value(at + 1) : QString();

    VUKArbitrationDesk desk;
    fillDesk(desk);
    if (!desk.ok()) {
        QTextStream(stderr) << "the fixture batch files could not be made\n";
        return 2;
    }

    QTabWidget window;
    window.setWindowTitle(QStringLiteral("Arbitration harness"));
    auto *formTypes = new VUKSetFormTypeModeController;
    auto *arbitrate = new VUKArbitrateModeController;
    window.addTab(formTypes, QStringLiteral("Set Form Types"));
    window.addTab(arbitrate, QStringLiteral("Arbitrate"));
    window.resize(1100, 700);
    window.show();

    formTypes->setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    formTypes->displayContent();
    arbitrate->setSources(&desk.batchInfo(), &desk.arbitrator(), desk.keyerA(), desk.keyerB(), desk.config());
    QObject::connect(&window, &QTabWidget::currentChanged, arbitrate, [&](int index) {
        if (index == 1)
            arbitrate->displayContent();
    });

    if (screenshots.isNull())
        return app.exec();

    const QDir folder(screenshots);
    if (!folder.exists() && !QDir().mkpath(screenshots))
        return 2;
    bool saved = save(window, folder, QStringLiteral("set-form-types.png"));
    window.setCurrentIndex(1);
    saved = save(window, folder, QStringLiteral("match-records.png")) && saved;
    arbitrate->selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    saved = save(window, folder, QStringLiteral("arbitrate-records.png")) && saved;
    // The records step lists both sections.
    const bool listed = arbitrate->arbitrateRecords()->model()->sections().size() == 2;
    return saved && listed ? 0 : 1;
}
