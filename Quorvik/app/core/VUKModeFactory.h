#pragma once

#include <memory>

class VUKImageSetMode;
class VUKMainWindowControlling;
class VUKModeController;

// Makes the window's modes, each with the open set's objects it was given
// and `window`, the main window the mode reaches.
class VUKModeFactory {
public:
    virtual ~VUKModeFactory() = default;
    virtual std::unique_ptr<VUKImageSetMode> makeImageSetMode(VUKMainWindowControlling &window) = 0;
    virtual std::unique_ptr<VUKModeController> makeEnterDataMode(VUKMainWindowControlling &window) = 0;
    virtual std::unique_ptr<VUKModeController> makeArbitrateMode(VUKMainWindowControlling &window) = 0;
    virtual std::unique_ptr<VUKModeController> makeSetFormTypeMode(VUKMainWindowControlling &window) = 0;
};
