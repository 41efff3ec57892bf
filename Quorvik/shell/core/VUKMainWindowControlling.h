#pragma once

#include <cstdint>

class QWidget;

// What the modes ask of the main window: which mode to show next, showing
// it, opening a set for keying and the arbitrate tab. The application's main
// window controller implements it and registers itself at start-up; the
// modes find it through shared() (null before, and in tests that register
// none).
class VUKMainWindowControlling {
public:
    // The modes, as nextMode() numbers them.
    enum Mode : std::int32_t { ImageSetMode = 0, EnterDataMode = 1, ArbitrateMode = 2, SetFormTypesMode = 3 };

    virtual ~VUKMainWindowControlling();

    virtual std::int32_t nextMode() const = 0;
    virtual void setNextMode(std::int32_t mode) = 0;
    // Shows the mode nextMode() names; an unknown mode or a tab that does not
    // exist changes nothing.
    virtual void selectNextTab() = 0;
    // Builds the enter-data tab for the set just opened (keyer type: 0
    // reviewer, 1 keyer, 2 none) and shows it.
    virtual void openBatchForKeyingWithRole(std::int32_t keyerType) = 0;
    virtual void enableArbitrateMode(bool enable) = 0;
    // The main window, for sheets; null before it exists.
    virtual QWidget *mainWindow() const = 0;

    static VUKMainWindowControlling *shared();
    // Registers `controller` (null clears it); the caller keeps it alive while registered.
    static void setShared(VUKMainWindowControlling *controller);
};
