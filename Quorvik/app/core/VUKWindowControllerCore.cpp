/*
 * Runs a tabbed main window in which each tab identifier stands for one mode controller, made
 * through the factory and held here. Opening a set rebuilds the keying tabs around the batch data
 * of the session. The host's tab selection then comes back as a pair of calls: the first saves the
 * work being left, shows the new mode and hides the old one, the second adjusts the tabs and the
 * window title. Closing a set and rejecting one end in that same tab switch, so their saving
 * happens there, while quitting has its own save loop. The host has to be set before loadWindow()
 * runs.
 */
#include "VUKWindowControllerCore.h"

#include "VUKModeCommands.h"

#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKError.h"
#include "VUKMainWindowHost.h"
#include "VUKModeFactory.h"
#include "VUKPrompts.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcWindow, "quorvik.app.window")

// What could not be written and why, for the user: the error's description
// (naming the file) and the system's reason.
QString failureText(const VUKError &error)
{
    // A missing system reason leaves the description alone, without a trailing line break.
    const QString reason = error.localizedFailureReason();
    return reason.isEmpty() ? error.localizedDescription() : error.localizedDescription() + u'\n' + reason;
}

} // namespace

// The identifiers link the host's tabs to the controllers here. A new mode needs a branch in
// identifierForMode() and controllerForIdentifier(), and one in savesOnLeaving() when it holds
// work to keep.
const QString VUKWindowControllerCore::ImageSetIdentifier = QStringLiteral("ImageSet");
const QString VUKWindowControllerCore::EnterDataIdentifier = QStringLiteral("EnterData");
const QString VUKWindowControllerCore::ArbitrateIdentifier = QStringLiteral("Arbitrate");
const QString VUKWindowControllerCore::SetFormTypesIdentifier = QStringLiteral("SetFormTypes");
const QString VUKWindowControllerCore::ProductTitle = QStringLiteral("Kesmora - Quorvik");

VUKWindowControllerCore::VUKWindowControllerCore(VUKModeFactory &factory, const VUKModeSession &session,
    OpenSetSaver saveOpenSet, VUKOnlineSession *online, VUKPrompts *prompts)
    : m_factory(factory),
      m_session(session),
      m_saveOpenSet(std::move(saveOpenSet)),
      m_online(online),
      m_prompts(prompts)
{
}

// The session holds a plain pointer to this object, so it is detached before the object goes. The
// session must therefore still exist at this point.
VUKWindowControllerCore::~VUKWindowControllerCore()
{
    if (m_online)
        m_online->setDelegate(nullptr);
}

VUKImageSetMode *VUKWindowControllerCore::imageSetModeController()
{
    // Made at the first call and kept from then on, so callers share one image-set mode.
    if (!m_imageSetMode)
        m_imageSetMode = m_factory.makeImageSetMode(*this);
    return m_imageSetMode.get();
}

namespace {

// A keying mode exists only once the open set has a file.
VUKModeController *lazyKeyingMode(std::unique_ptr<VUKModeController> &mode, const VUKBatchInfo &info,
    const std::function<std::unique_ptr<VUKModeController>()> &make)
{
    // The path is tested only for making a mode: one that exists is returned even when the open
    // set has no file any more. Without a mode and without a file the result is null, and a tab
    // can be added with it, as loadWindow() does before a set is open.
    if (!mode && !info.filePath().isEmpty())
        mode = make();
    return mode.get();
}

} // namespace

VUKModeController *VUKWindowControllerCore::enterDataModeController()
{
    return lazyKeyingMode(m_enterDataMode, batchInfo(), [this] { return m_factory.makeEnterDataMode(*this); });
}

VUKModeController *VUKWindowControllerCore::arbitrateModeController()
{
    return lazyKeyingMode(m_arbitrateMode, batchInfo(), [this] { return m_factory.makeArbitrateMode(*this); });
}

VUKModeController *VUKWindowControllerCore::setFormTypeModeController()
{
    return lazyKeyingMode(m_setFormTypeMode, batchInfo(), [this] { return m_factory.makeSetFormTypeMode(*this); });
}

void VUKWindowControllerCore::loadWindow()
{
    // The first real tab replaces the tab view's placeholder and is selected,
    // which runs the mode switch.
    m_host->addTab(ImageSetIdentifier, text(QStringLiteral("SelectBatchText")), imageSetModeController());
    m_host->addTab(EnterDataIdentifier, text(QStringLiteral("EnterData")), enterDataModeController());
    // Disabled explicitly, because the selection of the first tab, which disables the keying tabs,
    // ran before this tab existed.
    m_host->setTabEnabled(EnterDataIdentifier, false);
    // The session learns of this object last, so that a call from it finds the tabs in place.
    if (m_online)
        m_online->setDelegate(this);
}

// An unknown mode number gives an empty identifier, on which selectNextTab() leaves the selection
// as it is.
QString VUKWindowControllerCore::identifierForMode(std::int32_t mode)
{
    switch (mode) {
    case ImageSetMode: return ImageSetIdentifier;
    case EnterDataMode: return EnterDataIdentifier;
    case ArbitrateMode: return ArbitrateIdentifier;
    case SetFormTypesMode: return SetFormTypesIdentifier;
    default: return {};
    }
}

// The result is null for a mode not yet made and for an unknown identifier, so callers test it.
// The pointer stays owned here and is valid only until that mode is reset.
VUKModeController *VUKWindowControllerCore::controllerForIdentifier(const QString &identifier)
{
    // The controllers as held now: one not yet made is not made here.
    if (identifier == ImageSetIdentifier)
        return m_imageSetMode.get();
    if (identifier == EnterDataIdentifier)
        return m_enterDataMode.get();
    if (identifier == ArbitrateIdentifier)
        return m_arbitrateMode.get();
    if (identifier == SetFormTypesIdentifier)
        return m_setFormTypeMode.get();
    return nullptr;
}

void VUKWindowControllerCore::selectNextTab()
{
    const QString identifier = identifierForMode(m_nextMode);
    if (!identifier.isEmpty())
        m_host->selectTab(identifier);
}

void VUKWindowControllerCore::openBatchForKeyingWithRole(std::int32_t keyerType)
{
    m_arbitrateMode.reset();
    m_host->removeTab(EnterDataIdentifier);
    m_host->removeTab(SetFormTypesIdentifier);
    m_host->removeTab(ArbitrateIdentifier);
    // Role 0 is the review: it titles the tab with "ReviewStep" and sets the flag, which the
    // return to the image sets uses to rebuild the tab as "EnterData". Another role, such as 1,
    // gives the "EnterData" title at once and a cleared flag.
    m_enterDataTabForReview = keyerType == 0;
    const QString title = text(m_enterDataTabForReview ? QStringLiteral("ReviewStep") : QStringLiteral("EnterData"));
    // The set's file path has to be in the batch info by now, or a mode not made before stays null
    // and the tab is added without one.
    m_host->addTab(EnterDataIdentifier, title, enterDataModeController());
    m_host->selectTab(EnterDataIdentifier);
}

// Returns false before any tab, mode or key type has changed, so a failed opening leaves the
// window as it was.
bool VUKWindowControllerCore::openBatchForArbitration(const QString &keyerAFile, const QString &keyerBFile)
{
    // A missing file or a folder is turned down before it reaches the data manager. For an
    // existing file lastReadFailed() decides, so it has to be asked after the name is set.
    const auto load = [](VUKDataManager &keyer, const QString &path) {
        if (!QFileInfo(path).isFile())
            return false;
        keyer.setBatchFileName(path);
        return !keyer.lastReadFailed();
    };
    if (batchInfo().filePath().isEmpty() || !load(batchDataA(), keyerAFile) || !load(batchDataB(), keyerBFile)) {
        // Both names are cleared whichever check failed: when A loads and B does not, A's data
        // would otherwise stay behind for an arbitration that never opened.
        batchDataA().setBatchFileName(QString());
        batchDataB().setBatchFileName(QString());
        return false;
    }
    // Set before the tab selection below, since the window title made there takes its word from
    // the key type.
    batchInfo().setKeyType(VUKBatchInfo::KeyTypeArbitration);
    // The tabs go before their modes: a tab never holds a mode that is gone.
    m_enterDataTabForReview = false;
    m_host->removeTab(EnterDataIdentifier);
    m_host->removeTab(SetFormTypesIdentifier);
    m_host->removeTab(ArbitrateIdentifier);
    // Both modes are dropped so that the calls below make new ones for this set; an existing mode
    // would simply be handed back.
    m_setFormTypeMode.reset();
    m_arbitrateMode.reset();
    m_host->addTab(SetFormTypesIdentifier, text(QStringLiteral("SetFormTypesStep")), setFormTypeModeController());
    m_host->addTab(ArbitrateIdentifier, text(QStringLiteral("ArbitrateStep")), arbitrateModeController());
    // Arbitration stays out of reach until enableArbitrateMode(true) is called, so the form types
    // come first.
    m_host->setTabEnabled(ArbitrateIdentifier, false);
    m_nextMode = SetFormTypesMode;
    m_host->selectTab(SetFormTypesIdentifier);
    return true;
}

void VUKWindowControllerCore::enableArbitrateMode(bool enable)
{
    m_host->setTabEnabled(ArbitrateIdentifier, enable);
}

QWidget *VUKWindowControllerCore::mainWindow() const
{
    return m_host ? m_host->window() : nullptr;
}

// The save comes first, before the new mode displays anything. A failed save does not stop the
// switch: the user is told and the new tab still opens. Going from EnterData to ImageSet saves,
// displays the image sets and hides the keying mode; the way back neither saves nor hides.
void VUKWindowControllerCore::tabViewWillSelectTabWithIdentifier(
    const QString &identifier, const QString &oldIdentifier)
{
    if (savesOnLeaving(oldIdentifier)) {
        VUKError error;
        if (saveOpenSet(&error)) {
            tellReviewVisitsNotKept(VUKPrompts::Modality::Window);
        } else if (m_prompts) {
            VUKPrompts::Alert notice;
            notice.objectName = QStringLiteral("saveFailedAlert");
            notice.icon = VUKPrompts::Icon::Warning;
            notice.text = text(QStringLiteral("SaveFailedTitle"));
            notice.informativeText
                = failureText(error) + QStringLiteral("\n\n") + text(QStringLiteral("SaveFailedLeaving"));
            m_prompts->beginAlert(mainWindow(), notice, nullptr, {});
        }
    }
    if (VUKModeController *mode = controllerForIdentifier(identifier))
        mode->displayContent();
    // A tab selected again was just displayed and must not be hidden, and the image-set mode is
    // left without a hide call.
    if (identifier == oldIdentifier || oldIdentifier == ImageSetIdentifier)
        return;
    if (VUKModeController *old = controllerForIdentifier(oldIdentifier))
        old->hideContent();
}

bool VUKWindowControllerCore::savesOnLeaving(const QString &identifier)
{
    // The keying modes: what was keyed or decided there is saved, the form
    // types set before the arbitration as well.
    return identifier == EnterDataIdentifier || identifier == ArbitrateIdentifier
        || identifier == SetFormTypesIdentifier;
}

void VUKWindowControllerCore::tabViewDidSelectTabWithIdentifier(const QString &identifier)
{
    if (identifier == ImageSetIdentifier) {
        // Set here as well as in returnToImageSet(), because the user can also reach this tab by
        // clicking it.
        m_nextMode = ImageSetMode;
        // The review's tab becomes the keying tab again: the next set opened
        // titles it anew, and a disabled "Review" would name work no longer
        // open. Made again rather than retitled, so that its title is whole.
        if (std::exchange(m_enterDataTabForReview, false)) {
            // The flag is already cleared when the host is called, so a selection that these calls
            // set off does not rebuild the tab a second time.
            m_host->removeTab(EnterDataIdentifier);
            m_host->addTab(EnterDataIdentifier, text(QStringLiteral("EnterData")), enterDataModeController());
        }
        m_host->setTabEnabled(EnterDataIdentifier, false);
        // This tab and the next exist only after an arbitration was opened, so the host has to
        // accept identifiers for which it has no tab.
        m_host->setTabEnabled(ArbitrateIdentifier, false);
        m_host->setTabEnabled(SetFormTypesIdentifier, false);
    }
    m_host->setWindowTitle(mainWindowTitleForCurrentMode());
}

QString VUKWindowControllerCore::mainWindowTitleForCurrentMode()
{
    if (isImageSetSelected())
        return ProductTitle;
    QString modeWord;
    // A key type outside these three leaves the word empty; the title is still built with the
    // batch name.
    switch (batchInfo().keyType()) {
    case VUKBatchInfo::KeyTypeKeying: modeWord = text(QStringLiteral("KeyingTitle")); break;
    case VUKBatchInfo::KeyTypeReview: modeWord = text(QStringLiteral("KeyingReviewTitle")); break;
    case VUKBatchInfo::KeyTypeArbitration: modeWord = text(QStringLiteral("ArbitrationTitle")); break;
    default: break;
    }
    const QString project = projectName();
    if (project.isEmpty())
        return QStringLiteral("%1 - %2 (%3)").arg(ProductTitle, modeWord, batchInfo().batchName());
    // One arg() call fills all places at once, so a "%1" inside a batch or project name stays as
    // typed. Batch "B12" of project "Rolls" ends the title with "(B12 - Rolls)".
    return QStringLiteral("%1 - %2 (%3 - %4)").arg(ProductTitle, modeWord, batchInfo().batchName(), project);
}

QString VUKWindowControllerCore::projectName() const
{
    // The configured name goes first; the name stored with the batch serves when the configuration
    // has none for this project id.
    const QString configured = configData().projectInfoNameWithProjectId(batchInfo().projectId());
    return configured.isEmpty() ? batchInfo().projectName() : configured;
}

QUrl VUKWindowControllerCore::projectInformationAddress() const
{
    if (!m_online)
        return {};
    const QString project = projectName();
    return QUrl(m_online->wikiURLForProjectName(project, QString(), configData().languageCode()));
}

VUKWindowControllerCore::ProjectInstructions VUKWindowControllerCore::projectInstructions() const
{
    ProjectInstructions instructions;
    instructions.userName = m_online ? m_online->userName() : QString();
    instructions.projectId = batchInfo().projectId();
    instructions.projectName = projectName();
    instructions.configFileName = configData().configFileName();
    instructions.languageCode = configData().languageCode();
    // Both flags are false for plain keying; at most one of them is true.
    instructions.arbitration = batchInfo().keyType() == VUKBatchInfo::KeyTypeArbitration;
    instructions.review = batchInfo().keyType() == VUKBatchInfo::KeyTypeReview;
    return instructions;
}

void VUKWindowControllerCore::selectNextDocument()
{
    navigate(+1);
}

void VUKWindowControllerCore::selectPrevDocument()
{
    navigate(-1);
}

// The step is +1 or -1 and documents count from 1. With 3 documents, a step forward from 2 shows
// 3, and a further one is refused, as is a step back from 1.
void VUKWindowControllerCore::navigate(int step)
{
    VUKModeController *mode = controllerForIdentifier(m_host->selectedTabIdentifier());
    VUKNavigation *navigation = mode ? mode->navigation() : nullptr;
    if (!navigation)
        return;
    // The focus moves before the checks, so it goes to the mode's view even when the step is then
    // refused.
    m_host->focusModeView(mode);
    const bool allowed = step > 0 ? navigation->canNavigateForward() : navigation->canNavigateBackvard();
    if (!allowed || !batchInfo().isBatchLoaded())
        return;
    const qint64 index = batchInfo().currentDocIndex();
    if (step > 0 && index >= batchInfo().docCount())
        return;
    if (step < 0 && index <= 1)
        return;
    batchInfo().setCurrentDocIndex(index + step);
    // Index and type change together before the mode displays, so it does not show the new
    // document with the type of the previous one.
    batchInfo().setCurrentDocType(batchData().docTypeForDocIndex(index + step));
    mode->displayContent();
}

void VUKWindowControllerCore::returnToImageSet()
{
    m_nextMode = ImageSetMode;
    selectNextTab();
}

void VUKWindowControllerCore::markClosedAndReturn()
{
    // Cleared before the tab switch, so the save made on leaving a keying tab already sees the set
    // as not loaded.
    batchInfo().setIsBatchLoaded(false);
    returnToImageSet();
}

void VUKWindowControllerCore::closeImageSet()
{
    if (!batchInfo().isBatchLoaded()) {
        markClosedAndReturn();
        return;
    }
    if (!batchInfo().isCompleteBatch()) {
        // The answer arrives in the callback, which uses this object and so needs it alive until
        // then. Only code 1 closes the set; any other leaves it open.
        m_host->beginConfirmationSheet(
            text(QStringLiteral("Proceed")), text(QStringLiteral("ConfirmBatchClose")), [this](int returnCode) {
                if (returnCode == 1)
                    markClosedAndReturn();
            });
        return;
    }
    // A complete set needs no consent: the notice is started and the set closed without reading an
    // answer.
    m_host->beginNoticeSheet(text(QStringLiteral("CompleteBatch")), text(QStringLiteral("ConfirmCloseComplete")));
    markClosedAndReturn();
}

// Code 0 cancels and changes nothing. Code 1 sets the status "Keyer", any other "None". Status,
// completed documents and flags are all set before the tab switch, so that its save finds them in
// place.
void VUKWindowControllerCore::rejectDialogSheetDidEndWithReturnCode(int returnCode)
{
    if (returnCode == 0)
        return;
    batchData().setStatus(returnCode == 1 ? QStringLiteral("Keyer") : QStringLiteral("None"));
    for (qint64 docIndex = 1; docIndex <= batchInfo().docCount(); ++docIndex)
        batchData().setDocumentCompleteForDocIndex(docIndex, true);
    batchInfo().setCompleteBatch(true);
    batchInfo().setRejected(true);
    batchInfo().setMarkedToSubmit(true);
    if (batchInfo().keyType() == VUKBatchInfo::KeyTypeReview && m_surveyStarter) {
        // The survey gets the folder of the configuration file: "/p/x/a.cfg" gives "/p/x". If the
        // survey does not start, the return to the image sets happens right here.
        const QString projectPath = QFileInfo(configData().configFileName()).path();
        // The survey's end returns to the image-set mode.
        if (m_surveyStarter(projectPath, batchInfo().filePath()))
            return;
    }
    returnToImageSet();
}

void VUKWindowControllerCore::surveyDidEnd()
{
    returnToImageSet();
}

// Settles only whether the user agrees, and a hidden window asks nothing. Saving is left to
// windowWillClose().
bool VUKWindowControllerCore::windowShouldClose()
{
    if (!m_host->isWindowVisible() || m_nextMode == ImageSetMode)
        return true;
    return m_host->runQuitQuestion(text(QStringLiteral("ProceedQuit")), text(QStringLiteral("ConfirmProgramClose")));
}

// Returns false only when the user chooses to stay. With askOnFailure false there is one attempt
// to save, and its failure does not hold up the closing.
bool VUKWindowControllerCore::windowWillClose(bool askOnFailure)
{
    // Work whose last save failed is held in memory alone, whichever mode shows.
    if (!savesOnLeaving(m_host->selectedTabIdentifier()) && !batchData().lastSaveFailed())
        return true;
    // Each round saves anew with a fresh error, so the question describes the latest failure.
    for (;;) {
        VUKError error;
        if (saveOpenSet(&error)) {
            if (askOnFailure)
                tellReviewVisitsNotKept(VUKPrompts::Modality::Application);
            return true;
        }
        if (!askOnFailure || !m_prompts)
            return true;
        switch (askAfterFailedSave(error)) {
        // This leaves only the switch; the loop then saves again.
        case FailedSaveChoice::TryAgain: break;
        case FailedSaveChoice::Stay: return false;
        case FailedSaveChoice::QuitWithoutSaving:
            qCWarning(lcWindow) << "The program quits without saving the open set, as the user chose";
            return true;
        }
    }
}

bool VUKWindowControllerCore::saveOpenSet(VUKError *error)
{
    // Without a saver there is nothing to write, which counts as success.
    return !m_saveOpenSet || m_saveOpenSet(error);
}

void VUKWindowControllerCore::tellReviewVisitsNotKept(VUKPrompts::Modality modality)
{
    // Asked after a save that succeeded: the set itself is written, and only the review visits may
    // have failed.
    const std::optional<VUKError> &failure = batchData().reviewVisitsSaveFailure();
    if (!failure || !m_prompts)
        return;
    VUKPrompts::Alert notice;
    notice.objectName = QStringLiteral("reviewVisitsNotKeptNotice");
    notice.icon = VUKPrompts::Icon::Warning;
    notice.text = text(QStringLiteral("ReviewVisitsNotKeptTitle"));
    notice.informativeText
        = failureText(*failure) + QStringLiteral("\n\n") + text(QStringLiteral("ReviewVisitsNotKept"));
    notice.modality = modality;
    // At quit the notice is read before the window goes.
    if (modality == VUKPrompts::Modality::Application)
        m_prompts->ask(mainWindow(), notice);
    else
        m_prompts->beginAlert(mainWindow(), notice, nullptr, {});
}

// Uses the prompts without a test, so the caller checks them first, as windowWillClose() does.
VUKWindowControllerCore::FailedSaveChoice VUKWindowControllerCore::askAfterFailedSave(const VUKError &error)
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("saveFailedAtQuitAlert");
    alert.icon = VUKPrompts::Icon::Warning;
    alert.text = text(QStringLiteral("SaveFailedTitle"));
    alert.informativeText = failureText(error) + QStringLiteral("\n\n") + text(QStringLiteral("SaveFailedQuitting"));
    alert.defaultButton = text(QStringLiteral("TryAgainButton"));
    alert.alternateButton = text(QStringLiteral("CancelButton"));
    alert.otherButton = text(QStringLiteral("QuitWithoutSavingButton"));
    // The quit waits for the answer, as it waits for the quit question.
    alert.modality = VUKPrompts::Modality::Application;
    switch (m_prompts->ask(mainWindow(), alert)) {
    case VUKPrompts::Answer::Default: return FailedSaveChoice::TryAgain;
    case VUKPrompts::Answer::Other: return FailedSaveChoice::QuitWithoutSaving;
    // Cancel, and any answer not listed, ends in Stay, the choice that keeps the unsaved work
    // open.
    case VUKPrompts::Answer::Alternate: break;
    }
    return FailedSaveChoice::Stay;
}

void VUKWindowControllerCore::credentialsChanged()
{
    // Without a session the name is empty, and the test of the name below then also keeps the user
    // id from being read through a null pointer.
    const QString userName = m_online ? m_online->userName() : QString();
    // A user signed in without the service (its user id unknown) works
    // offline until a later sign-in reaches it: the welcome says so.
    const bool offline = !userName.isEmpty() && m_online->userId().isEmpty();
    // The name replaces the "%@" of the translated text: "Hello %@" with the user "kim" becomes
    // "Hello kim". With nobody signed in the welcome is emptied.
    m_host->setWelcomeText(userName.isEmpty()
            ? QString()
            : text(offline ? QStringLiteral("WelcomeUserNameOffline") : QStringLiteral("WelcomeUserName"))
                  .replace(QStringLiteral("%@"), userName));
    if (VUKImageSetMode *imageSets = imageSetModeController())
        imageSets->reloadData();
}

VUKModeCommands *VUKWindowControllerCore::selectedModeCommands()
{
    if (!m_host)
        return nullptr;
    // Null when the selected mode does not implement the commands, and also when no mode is held
    // for the tab, since a cast of null gives null.
    return dynamic_cast<VUKModeCommands *>(controllerForIdentifier(m_host->selectedTabIdentifier()));
}

bool VUKWindowControllerCore::isImageSetSelected() const
{
    return m_host && m_host->selectedTabIdentifier() == ImageSetIdentifier;
}

bool VUKWindowControllerCore::validateRejectItem(std::int32_t tag) const
{
    // The item's tag is compared with the key type itself, so an item tagged with the review's
    // value is valid only while a review is open and its tab, not the image sets, is showing.
    return tag == batchInfo().keyType() && !isImageSetSelected();
}

QString VUKWindowControllerCore::text(const QString &key) const
{
    return VUKBundle::text(key);
}
