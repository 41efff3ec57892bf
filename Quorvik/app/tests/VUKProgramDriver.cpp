/*
 * Acts on the program's widgets with simulated clicks and keys, and serves events until a
 * condition holds where the program answers later. The functions that start the service, fill the
 * keyring and gather the seams prepare what a program is made from, so they come before it; the
 * others work on windows already made. Failures come back as null, false, an empty value or a text
 * instead of a test assertion, which leaves the reporting to the caller.
 */
#include "VUKProgramDriver.h"

#include "VUKBundle.h"
#include "VUKDataSectionController.h"
#include "VUKDownloadImageSetDialog.h"
#include "VUKFDefaultKeychain.h"
#include "VUKFakeWebView.h"
#include "VUKFieldEntry.h"
#include "VUKGridView.h"
#include "VUKImageSetModeController.h"
#include "VUKImageSetPanesController.h"
#include "VUKOutlineView.h"
#include "VUKReviewFeedbacksViewController.h"
#include "VUKTabView.h"
#include "VUKTestService.h"
#include "VUKURLCredential.h"

#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace VUKProgramDriver {

std::unique_ptr<VUKTestService> startDemonstrationService(QString *problem)
{
    std::unique_ptr<VUKTestService> service = VUKTestService::start({false, QString(), true}, problem);
    if (service) {
        // These variables belong to the whole process and are not reset here; a later start that
        // succeeds overwrites them with its own addresses.
        qputenv("QUORVIK_SERVICE_URL", service->keyingServiceUrl().toUtf8());
        qputenv("QUORVIK_STATS_SERVICE_URL", service->statisticsServiceUrl().toUtf8());
    }
    return service;
}

QMainWindow *shownMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<QMainWindow *>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

std::string shownWindows()
{
    QStringList shownList;
    for (QWidget *widget : QApplication::allWidgets()) {
        // allWidgets() also returns the buttons, labels and other children, so isWindow() keeps
        // the list to windows and dialogs.
        if (!widget->isVisible() || !widget->isWindow())
            continue;
        QString line = QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            line += QStringLiteral(": %1 / %2").arg(box->text(), box->informativeText());
        shownList.append(line);
    }
    return shownList.join(QStringLiteral("; ")).toStdString();
}

bool press(QMessageBox *box, QMessageBox::ButtonRole role)
{
    // The role picks the button, so its label does not matter; with several of the same role the
    // first one is clicked. The box itself must not be null.
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

bool clickWhenEnabled(QPushButton *button)
{
    // A null button, as from a lookup that found nothing, gives false at once without waiting.
    if (!button || !serveEventsUntil([button] { return button->isEnabled() && button->isVisible(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

bool clickSet(VUKImageSetModeController &imageSets, const QString &name)
{
    auto *outline = imageSets.view()->findChild<VUKOutlineView *>(QStringLiteral("imageSetOutline"));
    if (!outline)
        return false;
    for (int row = 0; row < outline->rowCount(); ++row) {
        // The name is read from column 1, whichever column the row's index is in.
        const QModelIndex index = outline->indexOfRow(row).siblingAtColumn(1);
        if (index.data().toString() != name)
            continue;
        // visualRect() is in viewport coordinates, so a row scrolled out of view would put the
        // click outside the viewport.
        outline->scrollTo(index);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(index).center());
        // The controller's selection decides the result, not the click: exactly one set must be
        // selected, and its batch must carry the name. With duplicate names the first matching row
        // is the one tried.
        const QList<VUKImageSetKey> selected = imageSets.selectedSetKeys();
        return selected.size() == 1 && imageSets.loadedBatches().value(selected.first())->batchName() == name;
    }
    return false;
}

QString download(VUKImageSetModeController &imageSets, VUKDownloadImageSetDialogModel::Tab tab, int count,
    const std::function<void(VUKDownloadImageSetDialog &dialog)> &beforeDownload,
    const std::function<void(QMessageBox &notice)> &atNotice)
{
    if (!clickWhenEnabled(imageSets.downloadButton()))
        return QStringLiteral("the Download button stays off");
    // One wait covers both steps, the dialog coming into being and its lists being filled; the
    // pointer is fetched anew each time because it may still be null.
    if (!serveEventsUntil([&imageSets] {
            VUKDownloadImageSetDialog *dialog = imageSets.downloadDialog();
            return dialog && dialog->listsShown();
        }))
        return QStringLiteral("the download dialog did not list the projects");
    VUKDownloadImageSetDialog *dialog = imageSets.downloadDialog();
    // The tab is chosen before the wait, so that the download button's state is judged for this
    // tab.
    dialog->tabView()->selectTabWithIdentifier(VUKDownloadImageSetDialogModel::tabIdentifier(tab));
    if (!serveEventsUntil([dialog] { return dialog->downloadButton()->isEnabled(); }))
        return QStringLiteral("no project to download from");
    // Set ahead of beforeDownload, which therefore sees this count and may still change it.
    dialog->countField()->setValue(count);
    if (beforeDownload)
        beforeDownload(*dialog);
    QTest::mouseClick(dialog->downloadButton(), Qt::LeftButton);
    QMessageBox *notice = waitForShown<QMessageBox>();
    if (!notice)
        return QStringLiteral("the download ended without its notice");
    // Another notice is reported by its text and left open, unanswered, for the caller to deal
    // with.
    if (notice->text() != QLatin1String("Image sets downloaded"))
        return QStringLiteral("the download ended with \"%1\"").arg(notice->text());
    if (atNotice)
        atNotice(*notice);
    // The answer lets the dialog close, so `dialog` is not used from here on; the wait asks the
    // controller again.
    press(notice, QMessageBox::AcceptRole);
    if (!serveEventsUntil([&imageSets] { return imageSets.downloadDialog() == nullptr; }))
        return QStringLiteral("the download dialog stays");
    return {};
}

std::unique_ptr<VUKTestService> startSignedInDemonstration(VUKFDefaultKeychain &keyring, QString *problem)
{
    std::unique_ptr<VUKTestService> service = startDemonstrationService(problem);
    if (!service)
        return nullptr;
    const QString serviceId = VUKBundle::mainBundle().bundleIdentifier() + QStringLiteral(": 127.0.0.1");
    // The credential is filed under the bundle identifier followed by the local host, so a lookup
    // has to use exactly that text to find it.
    if (!keyring.setCredential(
            VUKURLCredential(service->demo().value("user").toString(), service->demo().value("password").toString(),
                VUKURLCredential::Persistence::Permanent),
            serviceId)) {
        *problem = QStringLiteral("the keyring refused the credential");
        // Returning null here also destroys the service just started, since its unique_ptr is not
        // handed on.
        return nullptr;
    }
    return service;
}

VUKProgram::Seams testSeams(
    VUKUserDefaults &preferences, VUKFKeychain &keychain, VUKReachability &reachability, VUKExternalURLOpener &browser)
{
    VUKProgram::Seams seams;
    // The seams hold plain pointers, so the four objects must outlive whatever uses them.
    seams.preferences = &preferences;
    seams.keychain = &keychain;
    seams.reachability = &reachability;
    seams.urlOpener = &browser;
    seams.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
    return seams;
}

VUKReviewFeedbacksViewController *feedbackList(QMainWindow &window)
{
    auto *panes = window.findChild<VUKImageSetPanesController *>();
    if (!panes)
        return nullptr;
    // The list is made when its tab is first selected.
    for (int tab = 0; tab < panes->newsAndVote()->count() && !panes->feedbacksController(); ++tab)
        panes->newsAndVote()->setCurrentIndex(tab);
    // Still null when going through the tabs made no list; otherwise the wait below gives its rows
    // time to arrive.
    VUKReviewFeedbacksViewController *list = panes->feedbacksController();
    if (!list || !serveEventsUntil([list] { return list->table()->model()->rowCount() > 0; }))
        return nullptr;
    return list;
}

QString listedSets(const VUKImageSetModeController &imageSets)
{
    QStringList names;
    for (const VUKConfigBatchPtr &set : imageSets.loadedBatches())
        names.append(set->batchName());
    // Sorting makes the text independent of the container's order: sets B and A give "A, B". Sets
    // with equal names are each listed.
    names.sort();
    return names.join(QStringLiteral(", "));
}

std::pair<QString, std::int32_t> type(
    VUKDataSectionController &section, VUKDataSection::Grid which, int row, int column, const QString &text)
{
    VUKGridView *grid = section.grid(which);
    const QModelIndex index = grid->model()->index(row, column);
    // Nothing scrolls here, so the cell must already be in view for the click to reach it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
    // The text is split because the editor does not exist until the first key: for "125" the grid
    // gets "1" and the editor "25". A single letter leaves nothing for the editor but Return.
    QTest::keyClicks(grid, text.left(1));
    QWidget *editor = grid->currentEditor();
    if (!editor)
        return {};
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Read from the section after Return, so the result is what the keying data holds and not what
    // the cell displays. A missing entry gives an empty text and 0, the same as a cell that opened
    // no editor.
    const VUKFieldEntry *entry = section.section().entry(which, row, column);
    return entry ? std::pair{entry->value(), entry->validationState()} : std::pair<QString, std::int32_t>{};
}

} // namespace VUKProgramDriver
