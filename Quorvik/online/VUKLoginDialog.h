#pragma once

#include "VUKLoginDialogModel.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
#include "VUKWebView.h"

// The window in which a user without a stored credential signs in: a
// sign-in button, links to web pages (learn more, troubleshooting, free
// account, free trial, the kit's purchase page) and, while a sign-in runs,
// a second window with the identity provider's form in a web view whose
// script support is on (the provider needs it). What it decides lives in
// VUKLoginDialogModel; this class shows it and runs the two windows
// modally, the form's inside the dialog's.
//
// The dialog's window cannot be closed while a sign-in is under way (the
// cancel button still ends it), and shows the busy pointer meanwhile; a
// press of the sign-in button that came to nothing says why below the text. Enabled buttons are white on green,
// disabled ones black on grey.
class VUKLoginDialog : public QDialog {
    Q_OBJECT

public:
    // The five link addresses of the strings table "LoginDialog".
    static VUKLoginDialogModel::Links linksFromBundle();

    // `formView`: the form's web view (none: the Qt WebEngine view).
    explicit VUKLoginDialog(VUKLoginDialogModel::Dependencies dependencies, std::unique_ptr<VUKWebView> formView = {},
        QWidget *parent = nullptr);
    ~VUKLoginDialog() override;

    // Runs the dialog modally, centred on the screen; true when it ended
    // after a sign-in attempt, false when it was cancelled. Then read
    // loginSuccess() and error().
    bool login();
    bool loginSuccess() const { return m_model.loginSuccess(); }
    VUKError error() const { return m_model.error(); }

    VUKLoginDialogModel &model() { return m_model; }
    QDialog *authorizationDialog() const { return m_authorizationDialog; }
    VUKWebView *authorizationForm() const { return m_formView.get(); }
    QLabel *learnMoreView() const { return m_learnMoreView; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *createAccountButton() const { return m_createAccountButton; }
    QPushButton *startTrialButton() const { return m_startTrialButton; }
    QPushButton *buyDNAButton() const { return m_buyDNAButton; }
    QPushButton *troubleshootingButton() const { return m_troubleshootingButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // Why the last press of the sign-in button came to nothing (hidden when empty).
    QLabel *messageLabel() const { return m_messageLabel; }
    // Whether the window's close button closes it (not while a sign-in runs).
    bool isCloseEnabled() const { return !m_model.inProgress(); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FormWindow;

    VUKLoginDialogModel::ModalWindow modalWindow() const;
    void presentAuthorizationForm(const QUrl &url);
    void dismissAuthorizationForm(std::uint32_t code);
    void dismissWithCode(std::uint32_t code);
    // The model's message below the texts (none: hidden), the window as high as it needs.
    void showMessage(const QString &message);
    static void paintButton(QPushButton *button);

    VUKLoginDialogModel m_model;
    std::unique_ptr<VUKWebView> m_formView;
    QDialog *m_authorizationDialog = nullptr;
    QLabel *m_learnMoreView = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_createAccountButton = nullptr;
    QPushButton *m_startTrialButton = nullptr;
    QPushButton *m_buyDNAButton = nullptr;
    QPushButton *m_troubleshootingButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_messageLabel = nullptr;
    // The sign-in button had the keyboard when the sign-in began.
    bool m_keyboardToSignIn = false;
};
