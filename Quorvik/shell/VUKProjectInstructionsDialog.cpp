/*
 * Decides whether an instructions page is due, loads it into a web view and shows it as a sheet.
 * showProjectInstructionsWithUserName() runs the steps in order: choose the page, fill the labels
 * and load it, show the sheet, write the viewed marker. Loading a page also sets m_policy to its
 * folder, and decideNavigation() judges the view's navigations by that policy.
 */
#include "VUKProjectInstructionsDialog.h"

#include "VUKExternalURLOpener.h"
#include "VUKProjectInstructionsChoice.h"
#include "VUKPrompts.h"
#include "VUKWebView.h"

#include "VUKBundle.h"
#include "VUKFConstants.h"

#include "ui_ProjectInstructions.h"

#include <QApplication>
#include <QFileInfo>
#include <QVBoxLayout>

VUKProjectInstructionsDialog::VUKProjectInstructionsDialog(
    VUKPrompts &prompts, VUKExternalURLOpener &opener, std::unique_ptr<VUKWebView> webView, QWidget *parent)
    : VUKSheetDialog(parent),
      m_ui(std::make_unique<Ui::ProjectInstructions>()),
      m_webView(webView ? std::move(webView) : VUKWebView::create()),
      m_opener(&opener),
      m_prompts(prompts)
{
    m_ui->setupUi(this);
    // The container comes from the form, so setupUi() has to run before the web view can be placed
    // in it.
    auto *layout = new QVBoxLayout(m_ui->webViewContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView->widget());
    m_webView->setDefaultFont(kVUKDefaultWebViewFontFamily, int(kVUKDefaultWebViewFontSize));
    // The handler reads m_policy at the time of each navigation, so it is installed once and still
    // follows whichever page was loaded last.
    m_webView->setNavigationHandler(
        [this](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) { return decideNavigation(url, navigation); });
    connect(m_ui->closeButton, &QPushButton::clicked, this, &VUKProjectInstructionsDialog::closeDialog);
    m_ui->closeButton->setDefault(true);
}

VUKProjectInstructionsDialog::~VUKProjectInstructionsDialog() = default;

QLabel *VUKProjectInstructionsDialog::projectName() const
{
    return m_ui->projectName;
}

QLabel *VUKProjectInstructionsDialog::instructionsType() const
{
    return m_ui->instructionsType;
}

bool VUKProjectInstructionsDialog::showProjectInstructionsWithUserName(const QString &userName,
    const QString &projectId, const QString &projectName, const QString &configFileName, const QString &languageCode,
    bool showAlways, bool arbitration, bool review, QWidget *window)
{
    // The choice gets a single flag for arbitration and review together; the tip label tells the
    // two apart.
    const VUKProjectInstructionsChoice choice = VUKProjectInstructionsChoice::choose(
        userName, projectId, configFileName, languageCode, arbitration || review);
    // Only an explicit request is answered with a notice. An automatic check that finds nothing to
    // show returns false silently.
    if (!choice.shouldShow(showAlways)) {
        if (showAlways)
            tellNoInstructions(projectName, window);
        return false;
    }
    setInstrunctionWithProjectName(projectName, choice.pagePath(), arbitration, review);
    // This returns as soon as the sheet is up, so the marker is written while the page is still
    // open, not when the user closes it.
    showSheetForWindow(window);
    // A marker that cannot be written only means the page shows again next time.
    choice.writeMarker(arbitration);
    return true;
}

void VUKProjectInstructionsDialog::setInstrunctionWithProjectName(
    const QString &projectName, const QString &instFileName, bool arbitration, bool review)
{
    m_ui->projectName->setText(projectName);
    // Review is tested first, so its tip wins when both flags are set.
    m_ui->instructionsType->setText(review ? VUKBundle::text("InstructionReviewTips")
            : arbitration                  ? VUKBundle::text("InstructionArbitrationTips")
                                           : VUKBundle::text("InstructionKeyingTips"));
    const QFileInfo page(instFileName);
    // The policy is replaced before load(), so a navigation asked about during the load is judged
    // by the new page's folder. A page at /p/a/page.html gives the folder /p/a.
    m_policy = VUKWebLinkPolicy(page.absolutePath());
    m_webView->load(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void VUKProjectInstructionsDialog::showSheetForWindow(QWidget *window)
{
    beginSheetModalForWindow(window);
}

void VUKProjectInstructionsDialog::tellNoInstructions(const QString &projectName, QWidget *window)
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("NoProjectInstructions");
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = projectName;
    alert.text = VUKBundle::text(QStringLiteral("NoProjectInstructions"));
    alert.informativeText = VUKBundle::text(QStringLiteral("NoProjectInstructionsDetail"));
    m_prompts.beginAlert(window, alert, nullptr, {});
}

bool VUKProjectInstructionsDialog::decideNavigation(const QUrl &url, VUKWebLinkPolicy::Navigation navigation)
{
    return VUKWebView::followLinkPolicy(m_policy, *m_opener, url, navigation);
}
