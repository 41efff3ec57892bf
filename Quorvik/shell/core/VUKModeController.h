#pragma once

class QObject;
class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;
class VUKSStatisticsManager;

// The objects of the open set every mode works on, made once by the program
// and lent to the main window and to each mode through its constructor: the
// open set's state, the data managers of the open set and of keyers A and B
// (arbitration), the project configuration and the set's keying statistics.
struct VUKModeSession {
    VUKBatchInfo *batchInfo = nullptr;
    VUKDataManager *batchData = nullptr;
    VUKDataManager *batchDataA = nullptr;
    VUKDataManager *batchDataB = nullptr;
    VUKCConfigManager *configData = nullptr;
    VUKSStatisticsManager *statistics = nullptr;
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
// implements it; the program makes each mode with the open set's objects and
// the main window, and shows its view in the window's tab of that mode.
class VUKModeController {
public:
    virtual ~VUKModeController() = default;

    // The mode's tab is about to be shown: show the open set's current state.
    virtual void displayContent() = 0;
    // The window leaves the mode.
    virtual void hideContent() = 0;
    // The view controller (a VUKViewController) whose view the mode's tab shows.
    virtual QObject *viewController() = 0;
    // The mode's document navigation; null for a mode that does not navigate.
    virtual VUKNavigation *navigation() { return nullptr; }
};

// The image-set mode: the list of sets, which follows the signed-in user.
class VUKImageSetMode : public VUKModeController {
public:
    // Rebuilds the mode's panes and its list of sets (after every sign-in).
    virtual void reloadData() = 0;
};
