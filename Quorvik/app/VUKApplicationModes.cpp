/*
 * Turns the one environment received at construction into the narrower service bundles that each
 * mode takes. The constructor settles once which online object the image-set mode sees. After
 * that, each make call builds a new mode around the same session and the given window and hands
 * ownership to the caller, keeping no pointer to it. The three keying modes start from one shared
 * bundle, to which enter-data and arbitration add their own parts.
 */
#include "VUKApplicationModes.h"

#include "VUKArbitrationModes.h"
#include "VUKEnterDataModeController.h"
#include "VUKImageSetModeController.h"
#include "VUKImageSetPanesController.h"
#include "VUKOnlineService.h"
#include "VUKWebView.h"

#include <QLayout>
#include <QLocale>

namespace {

// The image-set mode's online service where there is a session but no
// service behind it: only the user's name, nothing can be reached.
class SessionOnly : public VUKImageSetOnline {
public:
    // Keeps a reference, so the session must outlive this object.
    explicit SessionOnly(VUKOnlineSession &session) : m_session(session) { }
    QString userName() const override { return m_session.userName(); }
    QString userId() const override { return {}; }
    bool isConnectedToInternet() override { return false; }
    // Also false, although isConnectedToInternet() is false too: the two are not opposites here,
    // and a caller must not derive one from the other.
    bool isOffline() const override { return false; }
    void ensureUserOnline() override { }
    // The callback is dropped without being called, so work passed in here does not run.
    void resumeOnlineSession(std::function<bool()>) override { }
    VUKWOstrelWebService *keyingService() const override { return nullptr; }
    VUKWOstrelStatsWebService *statisticsService() const override { return nullptr; }

private:
    VUKOnlineSession &m_session;
};

} // namespace

VUKApplicationModes::VUKApplicationModes(Environment environment) : m_environment(std::move(environment))
{
    // The full service wins over the bare session. With neither, m_imageSetOnline stays null and
    // the image-set mode is given that null.
    if (m_environment.service)
        m_imageSetOnline = m_environment.service;
    else if (VUKOnlineSession *online = m_environment.online) {
        m_sessionOnly = std::make_unique<SessionOnly>(*online);
        m_imageSetOnline = m_sessionOnly.get();
    }
}

// Defaulted here, not in the header, because destroying m_sessionOnly needs the complete
// VUKImageSetOnline type, which the header only forward-declares.
VUKApplicationModes::~VUKApplicationModes() = default;

std::unique_ptr<VUKImageSetMode> VUKApplicationModes::makeImageSetMode(VUKMainWindowControlling &window)
{
    VUKImageSetModeController::Environment environment;
    environment.window = &window;
    environment.defaults = m_environment.defaults;
    environment.presentError = m_environment.presentError;
    environment.makeWebView = m_environment.makeWebView;
    environment.urlOpener = m_environment.urlOpener;
    environment.prompts = m_environment.prompts;
    environment.online = m_imageSetOnline;
    if (VUKOnlineService *service = m_environment.service) {
        // The captured environment is a copy of the member, not the local variable of the same
        // name, which is moved from below. Nothing refers to this factory, and the user's name and
        // id are read on each call, so a sign-in after the mode was made is picked up.
        environment.downloadEnvironment = [service, environment = m_environment] {
            VUKDownloadImageSetDialog::Environment download;
            download.services = {&service->server(), &service->statsServer(), service->userName(),
                [service] { return service->isConnectedToInternet(); }};
            download.userId = service->userId();
            download.preferences = environment.defaults;
            download.makeWebView = environment.makeWebView;
            download.urlOpener = environment.urlOpener;
            download.links = service;
            download.presentError = environment.presentError;
            download.prompts = environment.prompts;
            download.preferredLanguages = QLocale().uiLanguages();
            return download;
        };
    }
    auto mode = std::make_unique<VUKImageSetModeController>(m_environment.session, std::move(environment));
    // Needs both the service and the feedback store; lacking either, no pane is added and the two
    // reload signals stay unconnected here.
    if (m_environment.service && m_environment.feedback) {
        // The statistics, news, votes and feedback panes beside the list.
        VUKImageSetPanesController::Dependencies panesDependencies
            = VUKImageSetPanesController::dependenciesForOnlineService(*m_environment.service, *m_environment.feedback);
        panesDependencies.opener = m_environment.urlOpener;
        panesDependencies.webViews = m_environment.makeWebView;
        panesDependencies.defaults = m_environment.defaults;
        panesDependencies.prompts = m_environment.prompts;
        auto *panes = new VUKImageSetPanesController(std::move(panesDependencies));
        // The layout reparents the panes to its host widget, which then deletes them; the host
        // must already have a layout.
        mode->panesHost()->layout()->addWidget(panes);
        QObject::connect(
            mode.get(), &VUKImageSetModeController::panesReloadRequested, panes, &VUKImageSetPanesController::reload);
        QObject::connect(mode.get(), &VUKImageSetModeController::statisticsReloadRequested, panes,
            &VUKImageSetPanesController::reloadStats);
    }
    return mode;
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeEnterDataMode(VUKMainWindowControlling &window)
{
    VUKEnterDataModeController::Services services;
    // Assigns only the base part, leaving the enter-data fields to be set below.
    static_cast<VUKKeyingModeServices &>(services) = keyingServices();
    services.workflow = m_environment.survey;
    services.columnsInfo = m_environment.columnsInfo;
    return std::make_unique<VUKEnterDataModeController>(m_environment.session, window, services);
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeArbitrateMode(VUKMainWindowControlling &window)
{
    return std::make_unique<VUKArbitrateMode>(m_environment.session, window, arbitrationServices());
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeSetFormTypeMode(VUKMainWindowControlling &window)
{
    return std::make_unique<VUKSetFormTypeMode>(m_environment.session, window, arbitrationServices());
}

VUKKeyingModeServices VUKApplicationModes::keyingServices() const
{
    VUKKeyingModeServices services;
    services.defaults = m_environment.defaults;
    services.makeWebView = m_environment.makeWebView;
    services.opener = m_environment.urlOpener;
    services.links = m_environment.online;
    services.keyProvider = m_environment.keyProvider;
    services.imageViewer = m_environment.imageViewer;
    services.prompts = m_environment.prompts;
    return services;
}

VUKArbitrationModeServices VUKApplicationModes::arbitrationServices() const
{
    VUKArbitrationModeServices services;
    static_cast<VUKKeyingModeServices &>(services) = keyingServices();
    if (VUKOnlineSession *online = m_environment.online) {
        // Captures the session pointer rather than this, so the function does not depend on the
        // factory. Without a session, wiki keeps its default value.
        services.wiki = [online](const QString &projectName, const QString &docName, const QString &langCode) {
            return online->wikiURLForProjectName(projectName, docName, langCode);
        };
    }
    return services;
}
