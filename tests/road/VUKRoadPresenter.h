#pragma once

#include "VUKExternalURLOpener.h"
#include "VUKSignInPresenter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <utility>

// The road opens no browser: a link is only counted as refused.
class VUKRoadNoBrowser : public VUKExternalURLOpener {
public:
    bool openCheckedURL(const QUrl &) override { return false; }
};

// The sign-in's windows for the road, without windows: the wait window runs
// its work on a worker thread while the main thread serves events, the
// sign-in dialog is the real dialog model (VUKLoginDialogModel) whose form is
// "shown" by loading it from the service and submitting it as `formUser`, the
// terms window accepts (or declines) with the first suggested answer, and
// alerts, errors and beeps are counted.
class VUKRoadPresenter : public VUKSignInPresenter {
public:
    QString formUser = QStringLiteral("tester");
    bool acceptTerms = true;
    QString termsCountry = QStringLiteral("SE");

    int dialogs = 0;
    int termsWindows = 0;
    QStringList waitTitles;
    QList<std::pair<QString, QString>> alerts;
    QList<VUKError> presented;
    int beeps = 0;

    void runWithWaitWindow(
        const QString &title, const std::function<void()> &work, const std::function<void()> &cancel) override;
    DialogOutcome runSignInDialog(VUKOnlineService &service) override;
    TermsOutcome runTermsWindow(const QUrl &agreementsURL, const QList<VUKWLocalizedStrings> &answers) override;
    void showAlert(const QString &title, const QString &message) override { alerts.append({title, message}); }
    void presentError(const VUKError &error) override { presented.append(error); }
    void beep() override { ++beeps; }

    // What a browser does with the service's sign-in form at `form`: loads
    // it, submits it as `user` and answers the address it is redirected to
    // (none when it was not redirected).
    static QUrl submitSignInForm(const QUrl &form, const QString &user);
};
