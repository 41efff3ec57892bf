#pragma once

#include "VUKMainWindowControlling.h"
#include "VUKModeController.h"
#include "VUKOnlineServiceDelegate.h"
#include "VUKOnlineSession.h"
#include "VUKPrompts.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;
class VUKMainWindowHost;
class VUKError;
class VUKModeCommands;
class VUKModeFactory;

// What the main window decides: it works on the open set's objects the
// program made (VUKOpenSet, lent), makes the modes on first use and shows one
// at a time in the window's tabs.
//
// Modes and their tabs: 0 "ImageSet" (added at start), 1 "EnterData" (added
// disabled at start, rebuilt when a set is opened for keying), 3
// "SetFormTypes" and 2 "Arbitrate" (added when a set is opened for
// arbitration, the second disabled until the form types are settled; while a
// tab does not exist every tab operation on it does nothing). The enter-data,
// arbitrate and set-form-type modes are made only once the open set has a
// file.
//
// A mode switch: leaving "EnterData", "Arbitrate" or "SetFormTypes" first
// saves the open set (the saver given, once per switch); then the
// new mode displays its content and the old keying mode hides its own. A
// save that fails is never silent: the user is told which file could not be
// written and why (a notice on the window), and a quit waits for the user's
// choice (try again, stay, or quit without saving).
// Arriving at "ImageSet" sets nextMode 0 and disables the other tabs; a
// review's "EnterData" tab gets its keying title again. The window title
// follows every switch.
//
// Main thread only.
class VUKWindowControllerCore : public VUKMainWindowControlling, public VUKOnlineServiceDelegate {
public:
    static const QString ImageSetIdentifier; // "ImageSet"
    static const QString EnterDataIdentifier; // "EnterData"
    static const QString ArbitrateIdentifier; // "Arbitrate"
    static const QString SetFormTypesIdentifier; // "SetFormTypes"
    static const QString ProductTitle; // "Kesmora - Quorvik"

    // Writes the open set; false, with the file and the reason in `error`,
    // when it could not.
    using OpenSetSaver = std::function<bool(VUKError *error)>;

    // `session`: the open set's objects (each lent, none null); `saveOpenSet`
    // writes them when a keying mode is left or the window closes. `online`
    // may be null (no online service): no welcome text, no project pages.
    // `prompts` tells of a failed save and asks what to do at quit; null: a
    // failure is only logged (by the data manager).
    VUKWindowControllerCore(VUKModeFactory &factory, const VUKModeSession &session, OpenSetSaver saveOpenSet,
        VUKOnlineSession *online, VUKPrompts *prompts);
    ~VUKWindowControllerCore() override;

    // The window; set before loadWindow().
    void setHost(VUKMainWindowHost *host) { m_host = host; }

    VUKBatchInfo &batchInfo() const { return *m_session.batchInfo; }
    VUKDataManager &batchData() const { return *m_session.batchData; }
    VUKDataManager &batchDataA() const { return *m_session.batchDataA; }
    VUKDataManager &batchDataB() const { return *m_session.batchDataB; }
    VUKCConfigManager &configData() const { return *m_session.configData; }
    const VUKModeSession &session() const { return m_session; }

    // The modes, made on first use; the last three null while the open set has no file.
    VUKImageSetMode *imageSetModeController();
    VUKModeController *enterDataModeController();
    VUKModeController *arbitrateModeController();
    VUKModeController *setFormTypeModeController();

    // The first tabs: "ImageSet" (selected) and a disabled "EnterData".
    void loadWindow();

    // VUKMainWindowControlling
    std::int32_t nextMode() const override { return m_nextMode; }
    void setNextMode(std::int32_t mode) override { m_nextMode = mode; }
    void selectNextTab() override;
    // Document navigation of the selected mode; nothing at the ends, with no
    // set loaded or in a mode that does not navigate.
    void selectNextDocument() override;
    void selectPrevDocument() override;
    void openBatchForKeyingWithRole(std::int32_t keyerType) override;
    // Opens the open set (its state, batch file and configuration loaded)
    // for arbitration: keyer A's and keyer B's data managers load their
    // files, the key type becomes arbitration, a new set-form-type mode
    // (selected) and a new, disabled arbitrate mode replace the keying tab.
    // False, with nothing changed but the keyers' managers emptied, when no
    // set is open or a keyer's file is missing or unreadable.
    bool openBatchForArbitration(const QString &keyerAFile, const QString &keyerBFile);
    void enableArbitrateMode(bool enable) override;
    QWidget *mainWindow() const override;

    // The tab view's delegate calls, forwarded by the window.
    void tabViewWillSelectTabWithIdentifier(const QString &identifier, const QString &oldIdentifier);
    void tabViewDidSelectTabWithIdentifier(const QString &identifier);

    // "Kesmora - Quorvik" in the image-set mode, else "Kesmora - Quorvik -
    // <mode word> (<set name> - <project name>)".
    QString mainWindowTitleForCurrentMode();
    // The open set's project name: the configuration's, else the catalogue's.
    QString projectName() const;

    // The open project's information page (viewMoreAboutThisProject:): the
    // online service's help page of the project's display name, no document,
    // in the configuration's language; an empty address when there is none.
    QUrl projectInformationAddress() const;
    // What the project instructions (showProjectInstructions:) are shown
    // for: the open set's project and kind of work, always shown.
    struct ProjectInstructions {
        QString userName;
        QString projectId;
        QString projectName;
        QString configFileName;
        QString languageCode;
        bool arbitration = false;
        bool review = false;
    };
    ProjectInstructions projectInstructions() const;

    // Closes the open set, asking first when it is loaded and not complete.
    void closeImageSet();
    // The reject dialog's answer: 0 cancelled, 1 back to the keyer, else none.
    void rejectDialogSheetDidEndWithReturnCode(int returnCode);
    // The submission survey after a rejected review set ended.
    void surveyDidEnd();
    // Opens the survey after a rejected review set (project folder, batch
    // file); false when it cannot be shown.
    using SurveyStarter = std::function<bool(const QString &projectPath, const QString &batchPath)>;
    void setSurveyStarter(SurveyStarter starter) { m_surveyStarter = std::move(starter); }

    // Whether the window may close (and the application quit): at once while
    // hidden or in the image-set mode, else after the quit question.
    bool windowShouldClose();
    // The window closes (or the application quits): saves the open set while
    // a keying mode ("EnterData", "Arbitrate", "SetFormTypes") is selected,
    // and in any mode while the open set's last save failed (its work is in
    // memory alone). (The window then closes the image viewer with it.) When the save fails
    // and `askOnFailure`, the quit waits for the user's answer to what could
    // not be written and where (an application-modal alert): "Try Again"
    // saves again, "Quit Without Saving" lets the window close, "Cancel" (and
    // Escape) keeps it open: the answer is then false. Without asking (Ctrl+C,
    // SIGTERM) the failure is only logged and the window closes. A save that
    // wrote the batch file but not the reviewer's passes lets the window
    // close once that was told (when asking).
    bool windowWillClose(bool askOnFailure = true);

    // VUKOnlineServiceDelegate: the welcome text and the set list after a
    // sign-in. A session signed in offline (no user id from the service)
    // says so in the welcome ("WelcomeUserNameOffline") until a sign-in
    // reaches the service.
    void credentialsChanged() override;

    // Menu validation.
    bool isImageSetSelected() const;
    // The menu commands of the selected mode; null when it serves none.
    VUKModeCommands *selectedModeCommands();
    // The reject item with `tag` serves the open set's key type, outside the image-set mode.
    bool validateRejectItem(std::int32_t tag) const;
    // The project's information page and instructions are offered outside the image-set mode.
    bool validateProjectItem() const { return !isImageSetSelected(); }

private:
    static QString identifierForMode(std::int32_t mode);
    static bool savesOnLeaving(const QString &identifier);
    VUKModeController *controllerForIdentifier(const QString &identifier);
    void navigate(int step);
    void returnToImageSet();
    // Saves the open set; true when it was written (or there was no saver).
    bool saveOpenSet(VUKError *error);
    // After a save that wrote the batch file: the reviewer's passes by visit
    // that could not be kept beside it are told on their own, a lesser
    // failure than the batch file's (nothing holds the set back).
    void tellReviewVisitsNotKept(VUKPrompts::Modality modality);
    // What to do after a failed save at quit, as the user answers.
    enum class FailedSaveChoice { TryAgain, Stay, QuitWithoutSaving };
    FailedSaveChoice askAfterFailedSave(const VUKError &error);
    void markClosedAndReturn();
    QString text(const QString &key) const;

    VUKModeFactory &m_factory;
    VUKModeSession m_session;
    OpenSetSaver m_saveOpenSet;
    VUKOnlineSession *m_online;
    VUKPrompts *m_prompts;
    VUKMainWindowHost *m_host = nullptr;
    std::unique_ptr<VUKImageSetMode> m_imageSetMode;
    std::unique_ptr<VUKModeController> m_enterDataMode;
    std::unique_ptr<VUKModeController> m_arbitrateMode;
    std::unique_ptr<VUKModeController> m_setFormTypeMode;
    SurveyStarter m_surveyStarter;
    std::int32_t m_nextMode = ImageSetMode;
    // The keying tab is the review's ("ReviewStep"), until the image sets show again.
    bool m_enterDataTabForReview = false;
};
