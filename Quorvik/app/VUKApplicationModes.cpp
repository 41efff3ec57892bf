#include "VUKApplicationModes.h"

#include "VUKArbitrationModes.h"
#include "VUKEnterDataModeController.h"
#include "VUKEnterDataWindow.h"
#include "VUKExternalURLOpener.h"
#include "VUKImageSetModeController.h"
#include "VUKImageSetPanesController.h"
#include "VUKOnlineService.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKUserDefaults.h"
#include "VUKWebView.h"
#include "VUKWindowControllerCore.h"

#include <QLayout>
#include <QLocale>

namespace {

// The registered window controller, once there is one.
VUKWindowControllerCore *windowCore()
{
    return dynamic_cast<VUKWindowControllerCore *>(VUKMainWindowControlling::shared());
}

// The main window as the enter-data mode reaches it.
class MainWindowDocuments : public VUKEnterDataWindow {
public:
    void selectNextDocument() override
    {
        if (VUKWindowControllerCore *window = windowCore())
            window->selectNextDocument();
    }
    void selectPrevDocument() override
    {
        if (VUKWindowControllerCore *window = windowCore())
            window->selectPrevDocument();
    }
    void setNextMode(std::int32_t mode) override
    {
        if (VUKWindowControllerCore *window = windowCore())
            window->setNextMode(mode);
    }
    void selectNextTab() override
    {
        if (VUKWindowControllerCore *window = windowCore())
            window->selectNextTab();
    }
};

class EnterDataMode : public VUKEnterDataModeController {
public:
    EnterDataMode(VUKUserDefaults *defaults, WebViewFactory makeWebView)
        : VUKEnterDataModeController(defaults, std::move(makeWebView))
    {
        setWindow(&m_window);
    }

private:
    MainWindowDocuments m_window;
};

} // namespace

VUKApplicationModes::VUKApplicationModes(Environment environment) : m_environment(std::move(environment))
{
}

std::unique_ptr<VUKImageSetMode> VUKApplicationModes::makeImageSetMode()
{
    VUKUserDefaults *defaults = this->defaults();
    VUKImageSetModeController::Environment environment;
    environment.defaults = defaults;
    environment.presentError = m_environment.presentError;
    environment.makeWebView = webViews();
    if (auto *service = dynamic_cast<VUKOnlineService *>(m_environment.online)) {
        environment.userName = [service] { return service->userName(); };
        environment.userId = [service] { return service->userId(); };
        environment.isConnectedToInternet = [service] { return service->isConnectedToInternet(); };
        environment.isOffline = [service] { return service->isOffline(); };
        environment.ensureUserOnline = [service] { service->ensureUserOnline(); };
        environment.server = [service] { return &service->server(); };
        environment.statsServer = [service] { return &service->statsServer(); };
        environment.downloadEnvironment
            = [service, defaults, present = m_environment.presentError, webViews = webViews()] {
                  VUKDownloadImageSetDialog::Environment download;
                  download.services = {&service->server(), &service->statsServer(), service->userName(),
                      [service] { return service->isConnectedToInternet(); }};
                  download.userId = service->userId();
                  download.preferences = defaults;
                  download.makeWebView = webViews;
                  download.urlOpener = &VUKExternalURLOpener::desktopOpener();
                  download.presentError = present;
                  download.preferredLanguages = QLocale().uiLanguages();
                  return download;
              };
    } else if (VUKOnlineSession *online = m_environment.online) {
        environment.userName = [online] { return online->userName(); };
    }
    auto mode = std::make_unique<VUKImageSetModeController>(std::move(environment));
    if (auto *service = dynamic_cast<VUKOnlineService *>(m_environment.online)) {
        // The statistics, news, votes and feedback panes beside the list.
        auto *panes = new VUKImageSetPanesController(VUKImageSetPanesController::dependenciesForOnlineService(
            *service, VUKReviewFeedbackStorage::sharedFeedbackStorage()));
        mode->panesHost()->layout()->addWidget(panes);
        QObject::connect(
            mode.get(), &VUKImageSetModeController::panesReloadRequested, panes, &VUKImageSetPanesController::reload);
        QObject::connect(mode.get(), &VUKImageSetModeController::statisticsReloadRequested, panes,
            &VUKImageSetPanesController::reloadStats);
    }
    return mode;
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeEnterDataMode()
{
    return std::make_unique<EnterDataMode>(defaults(), webViews());
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeArbitrateMode()
{
    auto mode = std::make_unique<VUKArbitrateMode>(arbitrationServices());
    // The previous and next image buttons move through the set as the
    // window's document commands do.
    QObject::connect(mode.get(), &VUKArbitrateMode::documentRequested, mode.get(), [](bool next) {
        if (VUKWindowControllerCore *window = windowCore())
            next ? window->selectNextDocument() : window->selectPrevDocument();
    });
    return mode;
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeSetFormTypeMode()
{
    return std::make_unique<VUKSetFormTypeMode>(arbitrationServices());
}

VUKUserDefaults *VUKApplicationModes::defaults() const
{
    return m_environment.defaults ? m_environment.defaults : &VUKUserDefaults::standardUserDefaults();
}

std::function<std::unique_ptr<VUKWebView>()> VUKApplicationModes::webViews() const
{
    if (m_environment.makeWebView)
        return m_environment.makeWebView;
    return [] { return VUKWebView::create(); };
}

VUKArbitrationModeServices VUKApplicationModes::arbitrationServices() const
{
    VUKArbitrationModeServices services;
    services.makeWebView = webViews();
    services.defaults = defaults();
    if (VUKOnlineSession *online = m_environment.online) {
        services.wiki = [online](const QString &projectName, const QString &docName, const QString &langCode) {
            return online->wikiURLForProjectName(projectName, docName, langCode);
        };
    }
    return services;
}
