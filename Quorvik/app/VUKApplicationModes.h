#pragma once

#include "VUKArbitrationModeServices.h"
#include "VUKModeFactory.h"

#include <functional>
#include <memory>

class VUKError;
class VUKOnlineSession;
class VUKUserDefaults;
class VUKWebView;

// The modes of the program: the image-set mode (VUKImageSetModeController
// over the program's online service), the enter-data mode
// (VUKEnterDataModeController) and the arbitrate and set-form-type modes
// (VUKArbitrationModes.h, their example pages from the online service's
// project help addresses). The keying modes move between documents and
// modes through the registered main window controller.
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
        // Every web view of the modes; null: VUKWebView::create().
        std::function<std::unique_ptr<VUKWebView>()> makeWebView;
    };

    explicit VUKApplicationModes(Environment environment);

    std::unique_ptr<VUKImageSetMode> makeImageSetMode() override;
    std::unique_ptr<VUKModeController> makeEnterDataMode() override;
    std::unique_ptr<VUKModeController> makeArbitrateMode() override;
    std::unique_ptr<VUKModeController> makeSetFormTypeMode() override;

private:
    VUKUserDefaults *defaults() const;
    std::function<std::unique_ptr<VUKWebView>()> webViews() const;
    VUKArbitrationModeServices arbitrationServices() const;

    Environment m_environment;
};
