#pragma once

class QObject;
class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;

// The session objects every mode works on, owned by the main window
// controller and lent to each mode it makes: the open set's state, the data
// managers of the open set and of keyers A and B (arbitration), and the
// project configuration.
struct VUKModeSession {
    VUKBatchInfo *batchInfo = nullptr;
    VUKDataManager *batchData = nullptr;
    VUKDataManager *batchDataA = nullptr;
    VUKDataManager *batchDataB = nullptr;
    VUKCConfigManager *configData = nullptr;
};

// The document navigation of a mode that keys documents: each question may
// refuse (and tell the user why) before the window moves to the next or the
// previous document.
class VUKNavigation {
public:
    virtual ~VUKNavigation() = default;
    virtual bool canNavigateForward() = 0;
    virtual bool canNavigateBackvard() = 0; // spelled so
};

// One mode of the main window (image sets, enter data, arbitrate, set form
// types), as the main window controller sees it. The mode's own target
// implements it; the application makes the modes and shows each one's view in
// the window's tab of that mode.
class VUKModeController {
public:
    virtual ~VUKModeController() = default;

    // Given once, right after the mode is made.
    virtual void setSession(const VUKModeSession &session) = 0;
    // The mode's tab is about to be shown: show the open set's current state.
    virtual void displayContent() = 0;
    // The window leaves the mode.
    virtual void hideContent() = 0;
    // The view controller (a VUKViewController) whose view the mode's tab shows.
    virtual QObject *viewController() = 0;
    // The mode's document navigation; null for a mode that does not navigate.
    virtual VUKNavigation *navigation() { return nullptr; }
};

// The image-set mode: besides showing the list of sets, it keeps the open
// set's files, which the window asks it to save whenever a keying mode is left.
class VUKImageSetMode : public VUKModeController {
public:
    // Saves the open batch file and then the set's statistics session; the
    // flag is not used.
    virtual void saveBatchToFile(bool flag) = 0;
    // Rebuilds the mode's panes and its list of sets (after every sign-in).
    virtual void reloadData() = 0;
};
