#pragma once

// A user's hands on the assembled program's windows, for the tests that go
// through the whole program: finding what is shown, answering message boxes,
// the image-set list's rows and buttons, and typing into the keying grids,
// all with events on the real widgets.
#include "VUKDataSection.h"
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKProgram.h"
#include "VUKTestEvents.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QMainWindow;
class QPushButton;
class VUKFDefaultKeychain;
class VUKDataSectionController;
class VUKDownloadImageSetDialog;
class VUKImageSetModeController;
class VUKReviewFeedbacksViewController;
class VUKTestService;

namespace VUKProgramDriver {

// The local service in its demonstration mode, with the program's service
// addresses pointed at it (a program made afterwards uses it); null, with the
// reason in `problem`, when it did not start.
std::unique_ptr<VUKTestService> startDemonstrationService(QString *problem);

// The demonstration service as startDemonstrationService() starts it, with
// the keyring as an earlier sign-in left it: the demonstration user's
// credential under the service's host. Null, with the reason, on a failure.
std::unique_ptr<VUKTestService> startSignedInDemonstration(VUKFDefaultKeychain &keyring, QString *problem);

// A program test's seams: these preferences, keyring, network and browser,
// and web views that load nothing.
VUKProgram::Seams testSeams(
    VUKUserDefaults &preferences, VUKFKeychain &keychain, VUKReachability &reachability, VUKExternalURLOpener &browser);

// The shown widget of this type (and object name, when given); null when none is shown.
template<typename Widget> Widget *shown(const QString &name = QString())
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *found = qobject_cast<Widget *>(widget);
        if (found && found->isVisible() && (name.isEmpty() || found->objectName() == name))
            return found;
    }
    return nullptr;
}

// Waits for a shown widget of this type (and name); null when none came.
template<typename Widget> Widget *waitForShown(const QString &name = QString())
{
    serveEventsUntil([&name] { return shown<Widget>(name) != nullptr; });
    return shown<Widget>(name);
}

// The shown main window; null when none is.
QMainWindow *shownMainWindow();
// The windows and sheets shown, for a failure's message.
std::string shownWindows();
// Clicks the message box's button of `role`; false when it has none.
bool press(QMessageBox *box, QMessageBox::ButtonRole role);
// Clicks `button` once it is enabled and shown; false when it stays off.
bool clickWhenEnabled(QPushButton *button);
// Clicks the row of the set named `name` in the image-set list; false when there is none.
bool clickSet(VUKImageSetModeController &imageSets, const QString &name);
// Download › the dialog's `tab` › `count` sets › its notice answered, the
// dialog gone: an empty text; else what went wrong. `beforeDownload` sees
// the dialog ready, just before its download button is pressed; `atNotice`
// the notice, before it is answered.
QString download(VUKImageSetModeController &imageSets, VUKDownloadImageSetDialogModel::Tab tab, int count,
    const std::function<void(VUKDownloadImageSetDialog &dialog)> &beforeDownload = {},
    const std::function<void(QMessageBox &notice)> &atNotice = {});
// The image-set mode's feedback list in `window`, its tab selected, once it
// lists a feedback; null when there is no such tab or it stays empty.
VUKReviewFeedbacksViewController *feedbackList(QMainWindow &window);
// The names of the sets the image-set list holds, sorted, joined by ", ".
QString listedSets(const VUKImageSetModeController &imageSets);
// Types `text` into the grid's cell (a click selects it, its first letter
// begins editing, the rest goes to the editor, Return ends it); the field's
// value and validation state after.
std::pair<QString, std::int32_t> type(
    VUKDataSectionController &section, VUKDataSection::Grid which, int row, int column, const QString &text);

} // namespace VUKProgramDriver
