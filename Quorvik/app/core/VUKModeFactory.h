#pragma once

#include <memory>

class VUKImageSetMode;
class VUKModeController;

// Makes the window's modes. The application's factory makes the modes this
// build has, and for each mode it lacks one that shows the mode as not
// available (never one that pretends to work).
class VUKModeFactory {
public:
    virtual ~VUKModeFactory() = default;
    virtual std::unique_ptr<VUKImageSetMode> makeImageSetMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeEnterDataMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeArbitrateMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeSetFormTypeMode() = 0;
};
