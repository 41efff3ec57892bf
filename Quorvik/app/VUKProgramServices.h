#pragma once

#include "VUKApplicationController.h"

#include <QPointer>

#include <memory>

class VUKSignInWindows;
class VUKSubmissionSurveyController;

// The program's real online services for the application controller: the
// shared online service (built from VUKServiceAddresses) with the sign-in's
// windows as its presenter, and the shared review feedback store, which a
// sign-in starts loading and a sign-out empties, and the review survey sheet
// as the online workflow the enter-data mode asks for (registered while these
// services live). Made before the controller
// and destroyed after it: destruction runs the two exit routines (the
// feedback store is reset, the online service drops its private keychain).
// Once shown, the survey sheet is a child of the main window and goes with
// it; it is then no longer registered, and these services do not delete it.
class VUKProgramServices {
public:
    VUKProgramServices();
    ~VUKProgramServices();
    VUKProgramServices(const VUKProgramServices &) = delete;
    VUKProgramServices &operator=(const VUKProgramServices &) = delete;

    // For VUKApplicationController; the modes stay this build's own.
    VUKApplicationController::Services services() const { return m_services; }

private:
    std::unique_ptr<VUKSignInWindows> m_signInWindows;
    QPointer<VUKSubmissionSurveyController> m_survey;
    VUKApplicationController::Services m_services;
};
