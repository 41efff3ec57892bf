#pragma once

#include "VUKModeFactory.h"

#include <functional>

class VUKError;
class VUKOnlineSession;
class VUKUserDefaults;

// The modes of this build: the image-set mode (VUKImageSetModeController
// over the program's online service), the enter-data mode
// (VUKEnterDataModeController, moving between documents through the
// registered main window controller); each mode not built yet is a
// VUKUnavailableMode saying so.
class VUKApplicationModes : public VUKModeFactory {
public:
    struct Environment {
        // The online service; the image-set mode reaches the keying service
        // only when it is the program's VUKOnlineService (otherwise nobody is
        // signed in and the list stays empty).
        VUKOnlineSession *online = nullptr;
        VUKUserDefaults *defaults = nullptr; // null: the standard preferences
        // The application's error presentation.
        std::function<void(const VUKError &error)> presentError;
    };

    explicit VUKApplicationModes(Environment environment);

    std::unique_ptr<VUKImageSetMode> makeImageSetMode() override;
    std::unique_ptr<VUKModeController> makeEnterDataMode() override;
    std::unique_ptr<VUKModeController> makeArbitrateMode() override;
    std::unique_ptr<VUKModeController> makeSetFormTypeMode() override;

private:
    Environment m_environment;
};
