// The program: a Qt application driven by the application controller.
#include "VUKApplicationController.h"
#include "VUKBundle.h"
#include "VUKProgramServices.h"
#include "VUKQuitSignals.h"
#include "VUKUserDefaults.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Ctrl+C and SIGTERM quit through the controller from here on.
    VUKQuitSignals quitSignals;
    QApplication::setApplicationName(VUKBundle::mainBundle().bundleName());
    QApplication::setOrganizationName(VUKBundle::mainBundle().bundleName());
    // The online service and the feedback store outlive the controller.
    VUKProgramServices services;
    VUKApplicationController controller(services.services(), VUKUserDefaults::standardUserDefaults());
    QObject::connect(
        &quitSignals, &VUKQuitSignals::quitRequested, &controller, &VUKApplicationController::quitWithoutAsking);
    controller.applicationDidFinishLaunching();
    return QApplication::exec();
}
