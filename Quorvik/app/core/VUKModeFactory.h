#pragma once

#include <memory>

class VUKImageSetMode;
class VUKModeController;

// Makes the window's modes.
class VUKModeFactory {
public:
    virtual ~VUKModeFactory() = default;
    virtual std::unique_ptr<VUKImageSetMode> makeImageSetMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeEnterDataMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeArbitrateMode() = 0;
    virtual std::unique_ptr<VUKModeController> makeSetFormTypeMode() = 0;
};
