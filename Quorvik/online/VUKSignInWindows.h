#pragma once

#include "VUKSignInPresenter.h"

#include <functional>
#include <memory>

class QWidget;
class VUKExternalURLOpener;
class VUKPrompts;
class VUKWebView;

// The sign-in's windows for the online service: the wait window
// (VUKWaitLoginDialog), the sign-in dialog (VUKLoginDialog), the terms window
// (VUKTermsAndConditions), alerts and errors through the program's prompts
// (application-modal, answered before the sign-in goes on), and the system's
// beep. Web views come from `webViews` (Qt WebEngine unless set),
// so that tests can give other ones.
class VUKSignInWindows : public VUKSignInPresenter {
public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    // `prompts` (lent): the alerts and errors. `urlOpener` (lent): where the
    // dialogs' links open.
    explicit VUKSignInWindows(VUKPrompts &prompts, VUKExternalURLOpener &urlOpener, WebViewFactory webViews = {});
    ~VUKSignInWindows() override;

    // The window the dialogs centre on; none: the screen.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    void runWithWaitWindow(
        const QString &title, const std::function<void()> &work, const std::function<void()> &cancel) override;
    DialogOutcome runSignInDialog(VUKOnlineService &service) override;
    TermsOutcome runTermsWindow(const QUrl &agreementsURL, const QList<VUKWLocalizedStrings> &answers) override;
    void showAlert(const QString &title, const QString &message) override;
    VUKError willPresentError(const VUKError &error) override;
    void presentError(const VUKError &error) override;
    void beep() override;

private:
    std::unique_ptr<VUKWebView> newWebView() const;

    VUKPrompts &m_prompts;
    VUKExternalURLOpener *m_urlOpener;
    WebViewFactory m_webViews;
    QWidget *m_parent = nullptr;
};
