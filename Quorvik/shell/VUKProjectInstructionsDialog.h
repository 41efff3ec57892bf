#pragma once

#include "VUKSheetDialog.h"
#include "VUKWebLinkPolicy.h"
#include "VUKWebView.h"

#include <memory>

class QLabel;
class VUKExternalURLOpener;
class VUKPrompts;
namespace Ui {
class ProjectInstructions;
}

// Shows a project's instructions page (HTML that came with its
// configuration) as a sheet, the first time a user opens a set of the
// project for a kind of work, or whenever asked (VUKProjectInstructionsChoice
// picks the page and the viewed marker). The page runs no scripts; it loads
// in place only from its own folder, a clicked web or mail link opens in the
// desktop's browser or mail program, and anything else goes nowhere (with a
// beep when the user clicked).
class VUKProjectInstructionsDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    // `prompts` (lent) tells of a project without instructions; `opener`
    // (lent): where clicked links go; `webView` shows the page; none: the Qt
    // WebEngine view.
    explicit VUKProjectInstructionsDialog(VUKPrompts &prompts, VUKExternalURLOpener &opener,
        std::unique_ptr<VUKWebView> webView = {}, QWidget *parent = nullptr);
    ~VUKProjectInstructionsDialog() override;

    // Chooses the page, shows it on `window` when asked always or not viewed
    // yet, and then records it as viewed. False when the page was not shown;
    // asked always for a project without a page, a notice on `window` says so,
    // so that the command never passes unanswered.
    bool showProjectInstructionsWithUserName(const QString &userName, const QString &projectId,
        const QString &projectName, const QString &configFileName, const QString &languageCode, bool showAlways,
        bool arbitration, bool review, QWidget *window);
    // Fills the dialog for the page at `instFileName`.
    void setInstrunctionWithProjectName(
        const QString &projectName, const QString &instFileName, bool arbitration, bool review);
    void showSheetForWindow(QWidget *window);
    void closeDialog() { endWithCode(1); }
    void reject() override { closeDialog(); }

    VUKWebView *projectInstructionsView() const { return m_webView.get(); }
    QLabel *projectName() const;
    QLabel *instructionsType() const;
    VUKWebLinkPolicy linkPolicy() const { return m_policy; }

private:
    void tellNoInstructions(const QString &projectName, QWidget *window);
    bool decideNavigation(const QUrl &url, VUKWebLinkPolicy::Navigation navigation);

    std::unique_ptr<Ui::ProjectInstructions> m_ui;
    std::unique_ptr<VUKWebView> m_webView;
    VUKExternalURLOpener *m_opener = nullptr;
    VUKPrompts &m_prompts;
    VUKWebLinkPolicy m_policy;
};
