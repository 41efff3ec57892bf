#pragma once

#include "VUKMainWindowControlling.h"
#include "VUKModeController.h"
#include "VUKOnlineServiceDelegate.h"
#include "VUKOnlineSession.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;
class VUKMainWindowHost;
class VUKModeCommands;
class VUKModeFactory;

// What the main window decides: it owns the session objects every mode
// shares (the open set's state, three data managers, the project
// configuration), makes the modes on first use and shows one at a time in
// the window's tabs.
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
// saves the open set through the image-set mode (once per switch); then the
// new mode displays its content and the old keying mode hides its own.
// Arriving at "ImageSet" sets nextMode 0 and disables the other tabs. The
// window title follows every switch.
//
// Main thread only.
class VUKWindowControllerCore : public VUKMainWindowControlling, public VUKOnlineServiceDelegate {
public:
    static const QString ImageSetIdentifier; // "ImageSet"
    static const QString EnterDataIdentifier; // "EnterData"
    static const QString ArbitrateIdentifier; // "Arbitrate"
    static const QString SetFormTypesIdentifier; // "SetFormTypes"
    static const QString ProductTitle; // "Kesmora - Quorvik"

    // `online` may be null (no online service): no welcome text, no help page.
    VUKWindowControllerCore(VUKModeFactory &factory, VUKOnlineSession *online);
    ~VUKWindowControllerCore() override;

    // The window; set before loadWindow().
    void setHost(VUKMainWindowHost *host) { m_host = host; }

    VUKBatchInfo &batchInfo() { return *m_batchInfo; }
    VUKDataManager &batchData() { return *m_batchData; }
    VUKDataManager &batchDataA() { return *m_batchDataA; }
    VUKDataManager &batchDataB() { return *m_batchDataB; }
    VUKCConfigManager &configData() { return *m_configData; }
    VUKModeSession session();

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

    // Document navigation of the selected mode; nothing at the ends, with no
    // set loaded or in a mode that does not navigate.
    void selectNextDocument();
    void selectPrevDocument();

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
    // a keying mode ("EnterData", "Arbitrate", "SetFormTypes") is selected.
    void windowWillClose();

    // VUKOnlineServiceDelegate: the welcome text and the set list after a sign-in.
    void credentialsChanged() override;

    // Menu validation.
    bool isImageSetSelected() const;
    // The menu commands of the selected mode; null when it serves none.
    VUKModeCommands *selectedModeCommands();
    // The reject item with `tag` serves the open set's key type, outside the image-set mode.
    bool validateRejectItem(std::int32_t tag) const;

private:
    static QString identifierForMode(std::int32_t mode);
    static bool savesOnLeaving(const QString &identifier);
    VUKModeController *controllerForIdentifier(const QString &identifier);
    void navigate(int step);
    void returnToImageSet();
    void markClosedAndReturn();
    QString text(const QString &key) const;

    VUKModeFactory &m_factory;
    VUKOnlineSession *m_online;
    VUKMainWindowHost *m_host = nullptr;
    std::unique_ptr<VUKBatchInfo> m_batchInfo;
    std::unique_ptr<VUKDataManager> m_batchData;
    std::unique_ptr<VUKDataManager> m_batchDataA;
    std::unique_ptr<VUKDataManager> m_batchDataB;
    std::unique_ptr<VUKCConfigManager> m_configData;
    std::unique_ptr<VUKImageSetMode> m_imageSetMode;
    std::unique_ptr<VUKModeController> m_enterDataMode;
    std::unique_ptr<VUKModeController> m_arbitrateMode;
    std::unique_ptr<VUKModeController> m_setFormTypeMode;
    SurveyStarter m_surveyStarter;
    std::int32_t m_nextMode = ImageSetMode;
};
