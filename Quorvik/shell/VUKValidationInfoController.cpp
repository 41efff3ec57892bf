/*
 * Provides the shared validation info window, built from its form by a factory passed to
 * VUKSharedWindows and registered there for release on quit.
 */
#include "VUKValidationInfoController.h"

#include "VUKSharedWindows.h"

#include "ui_ValidationRequest.h"

namespace {
QPointer<QWidget> g_sharedController;
}

VUKValidationInfoController *VUKValidationInfoController::sharedController()
{
    return VUKSharedWindows::obtain<VUKValidationInfoController>(
        g_sharedController, std::function<VUKValidationInfoController *()>([] {
            auto *controller = new VUKValidationInfoController;
            VUKSharedWindows::releaseOnQuit(controller, [] { VUKSharedWindows::release(g_sharedController); });
            return controller;
        }));
}

VUKValidationInfoController::VUKValidationInfoController(QWidget *parent)
    : VUKInformationController(parent), m_ui(std::make_unique<Ui::ValidationRequest>())
{
    // Has to come first, since it creates the two buttons handed to setButtons().
    m_ui->setupUi(this);
    setButtons(m_ui->defaultButton, m_ui->alternateButton);
}

// Defined here because deleting the form object needs its complete type.
VUKValidationInfoController::~VUKValidationInfoController() = default;
