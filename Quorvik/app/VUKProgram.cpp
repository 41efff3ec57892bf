#include "VUKProgram.h"

#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKApplicationModes.h"
#include "VUKBundle.h"
#include "VUKColumnsInfo.h"
#include "VUKDesktopURLOpener.h"
#include "VUKExternalURLOpener.h"
#include "VUKFKeychain.h"
#include "VUKFPathProvider.h"
#include "VUKHandwritingPalette.h"
#include "VUKImageViewer.h"
#include "VUKKeyboardFocusRing.h"
#include "VUKManagingPanelsAdditions.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKOnlineDictionaryKey.h"
#include "VUKOnlineService.h"
#include "VUKOpenSet.h"
#include "VUKOstrelReviewFeedbackService.h"
#include "VUKPrivateFolder.h"
#include "VUKReachability.h"
#include "VUKRecentlyUsedWords.h"
#include "VUKReturnKeyButtons.h"
#include "VUKReviewFeedbackStorage.h"
#include "VUKServiceAddresses.h"
#include "VUKSignInWindows.h"
#include "VUKSingleInstance.h"
#include "VUKSubmissionSurveyController.h"
#include "VUKSyncTimer.h"
#include "VUKTellingURLOpener.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebService.h"
#include "VUKWebView.h"
#include "VUKWindowController.h"
#include "VUKWindowFitter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#include <cstdio>

namespace {
// How long the program's end waits for work still running on worker threads (milliseconds).
constexpr int WorkerGrace = 5000;
// How long a second start waits for the running program's answer (milliseconds).
constexpr int ActivationWait = 10000;
} // namespace

VUKProgram::VUKProgram() : VUKProgram(Seams())
{
}

VUKProgram::VUKProgram(Seams seams)
    : m_preferences(seams.preferences ? *seams.preferences : VUKUserDefaults::standardUserDefaults()),
      m_windowFitter(std::make_unique<VUKWindowFitter>()),
      m_focusRing(std::make_unique<VUKKeyboardFocusRing>()),
      m_returnKeyButtons(std::make_unique<VUKReturnKeyButtons>())
{
    qApp->installEventFilter(m_windowFitter.get());
    qApp->installEventFilter(m_focusRing.get());
    qApp->installEventFilter(m_returnKeyButtons.get());
    const VUKBundle &bundle = VUKBundle::mainBundle();
    const QString applicationFolder = VUKFPathProvider::applicationPath();
    // The program's own folders are the user's alone; those an earlier
    // version made readable by others are closed now (what lies below them is
    // out of others' reach with them). The XDG base folders are the user's
    // and are left as they are.
    VUKPrivateFolder::tighten(applicationFolder);
    VUKPrivateFolder::tighten(QFileInfo(VUKRecentlyUsedWords::defaultPath()).path());
    if (!seams.prompts)
        m_prompter = std::make_unique<VUKMessageBoxPrompter>();
    VUKPrompts &prompts = seams.prompts ? *seams.prompts : *m_prompter;
    VUKExternalURLOpener *browser = seams.urlOpener;
    if (!browser) {
        m_desktopOpener = std::make_unique<VUKDesktopURLOpener>();
        browser = m_desktopOpener.get();
    }
    // An address the desktop could not open is told, on the window in front.
    m_urlOpener = std::make_unique<VUKTellingURLOpener>(*browser, prompts, [] {
        QWidget *modal = QApplication::activeModalWidget();
        return modal ? modal : QApplication::activeWindow();
    });
    VUKExternalURLOpener &urlOpener = *m_urlOpener;
    const WebViewFactory makeWebView
        = seams.makeWebView ? seams.makeWebView : WebViewFactory([] { return VUKWebView::create(); });
    VUKReachability *reachability = seams.reachability;
    if (!reachability) {
        m_hostReachability = std::make_unique<VUKHostReachability>();
        reachability = m_hostReachability.get();
    }

    m_columnsInfo = std::make_unique<VUKColumnsInfo>(QDir(applicationFolder).filePath(VUKColumnsInfo::fileName()));

    // The online service, with the sign-in's windows and the feedback store.
    m_signInWindows = std::make_unique<VUKSignInWindows>(prompts, urlOpener, makeWebView);
    VUKOnlineService::Dependencies online;
    online.server
        = VUKWOstrelWebService::newServiceWithURL(VUKServiceAddresses::keyingServiceURL(bundle, m_preferences));
    online.statsServer = VUKWOstrelStatsWebService::newServiceWithURL(
        VUKServiceAddresses::statisticsServiceURL(bundle, m_preferences));
    online.reachability = reachability;
    online.defaultKeychain = seams.keychain ? seams.keychain : &VUKFKeychain::defaultKeychain();
    online.preferences = &m_preferences;
    online.presenter = m_signInWindows.get();
    online.urlOpener = &urlOpener;
    online.applicationFolder = applicationFolder;
    online.bundleIdentifier = bundle.bundleIdentifier();
    online.cacheFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                             .filePath(bundle.bundleIdentifier());
    m_online = std::make_unique<VUKOnlineService>(std::move(online));
    m_feedbackService = std::make_unique<VUKOstrelReviewFeedbackService>(m_online->server());
    VUKReviewFeedbackStorage::Dependencies feedback;
    feedback.service = m_feedbackService.get();
    feedback.userName = [service = m_online.get()] { return service->userName(); };
    feedback.applicationFolder = applicationFolder;
    m_feedback = std::make_unique<VUKReviewFeedbackStorage>(std::move(feedback));
    m_online->setFeedbackStorage(m_feedback.get());
    m_dictionaryKey = std::make_unique<VUKOnlineDictionaryKey>(*m_online);

    // The open set and the windows that go with the keying modes.
    m_openSet = std::make_unique<VUKOpenSet>();
    m_imageViewer = std::make_unique<VUKImageViewer>(prompts, m_preferences);
    m_survey = new VUKSubmissionSurveyController(prompts);

    VUKApplicationModes::Environment modes;
    modes.session = m_openSet->session();
    modes.defaults = &m_preferences;
    modes.online = m_online.get();
    modes.service = m_online.get();
    modes.feedback = m_feedback.get();
    // The controller is made next; errors are presented only once it runs.
    modes.presentError = [this](const VUKError &error) { m_controller->core().presentError(error); };
    modes.makeWebView = makeWebView;
    modes.urlOpener = &urlOpener;
    modes.prompts = &prompts;
    modes.survey = m_survey;
    modes.keyProvider = m_dictionaryKey.get();
    modes.columnsInfo = m_columnsInfo.get();
    modes.imageViewer = m_imageViewer.get();
    m_modes = std::make_unique<VUKApplicationModes>(std::move(modes));

    VUKApplicationController::Services services;
    services.modes = m_modes.get();
    services.session = m_openSet->session();
    services.saveOpenSet = [openSet = m_openSet.get()](VUKError *error) { return openSet->save(error); };
    services.online = m_online.get();
    services.feedback = m_feedback.get();
    services.survey = m_survey;
    services.columnsInfo = m_columnsInfo.get();
    services.urlOpener = &urlOpener;
    services.prompts = &prompts;
    services.makeWebView = makeWebView;
    services.openDocument = seams.openDocument ? std::move(seams.openDocument)
                                               : VUKApplicationController::DocumentOpener([](const QUrl &document) {
                                                     return QDesktopServices::openUrl(document);
                                                 });
    m_controller = std::make_unique<VUKApplicationController>(services, m_preferences);

    VUKWindowController *window = m_controller->windowController();
    // The survey is a sheet on the main window, and goes with it. The window
    // type is replaced, not combined: a dialog's type or'ed with a sheet's is a drawer.
    m_survey->setParent(window, (m_survey->windowFlags() & ~Qt::WindowType_Mask) | Qt::Sheet);
    // The image viewer belongs to the main window: it closes with it, so the
    // program ends when the main window does.
    QObject::connect(window, &VUKWindowController::willClose, m_imageViewer.get(), &QWidget::close);
    // The handwriting palette's help link opens through the online service.
    m_handwritingPalette = VUKManagingPanelsAdditions::handwritingPalette();
    m_handwritingPalette->setOnlineServiceLinks(m_online.get());
}

VUKProgram::~VUKProgram()
{
    if (m_instance)
        m_instance->setActivationHandler({});
    if (m_handwritingPalette)
        m_handwritingPalette->setOnlineServiceLinks(nullptr);
    m_controller.reset();
    delete m_survey.data();
    m_modes.reset();
    m_online->setFeedbackStorage(nullptr);
    m_feedback->invalidateFeedbacksCache();
    m_online->setPresenter(nullptr);
    m_online->shutdown();
    // The service calls still under way on worker threads (the keying
    // service's calls, the statistics pane's calls) were cancelled just
    // now and end within a second; the work that made them ends here,
    // before the services it uses go.
    QThreadPool::globalInstance()->waitForDone(WorkerGrace);
}

VUKSubmissionSurveyController *VUKProgram::survey() const
{
    return m_survey;
}

std::unique_ptr<VUKSingleInstance> VUKProgram::claimInstance()
{
    return std::make_unique<VUKSingleInstance>(VUKFPathProvider::applicationPath(),
        VUKFPathProvider::createInstancePath() ? VUKFPathProvider::instancePath() : QString());
}

std::optional<int> VUKProgram::handOverToRunningProgram(VUKSingleInstance &instance)
{
    const QString name = VUKBundle::mainBundle().bundleName();
    if (instance.activateRunningProgram(ActivationWait)) {
        std::fprintf(stderr, "%s is already running; its window was brought to the front.\n", qPrintable(name));
        return 0;
    }
    // It ended while it was asked: this start is the program now.
    if (instance.standing() == VUKSingleInstance::Standing::First)
        return std::nullopt;
    std::fprintf(stderr, "%s is already running.\n", qPrintable(name));
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("alreadyRunningAlert");
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = name;
    alert.text = VUKBundle::text(QStringLiteral("AlreadyRunning"));
    alert.informativeText = VUKBundle::text(QStringLiteral("AlreadyRunningMessage"));
    alert.modality = VUKPrompts::Modality::Application;
    VUKMessageBoxPrompter().ask(nullptr, alert);
    return 0;
}

void VUKProgram::answerLaterStarts(VUKSingleInstance &instance)
{
    m_instance = &instance;
    instance.setActivationHandler([this] { return m_controller->bringToFront(); });
}

void VUKProgram::start()
{
    m_controller->applicationDidFinishLaunching();
}
