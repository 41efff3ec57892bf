// The program: a Qt application driven by the application controller.
#include "VUKApplicationController.h"
#include "VUKBundle.h"
#include "VUKQuitSignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(VUKBundle::mainBundle().bundleName());
    QApplication::setOrganizationName(VUKBundle::mainBundle().bundleName());
    VUKApplicationController controller;
    VUKQuitSignals signals_;
    QObject::connect(
        &signals_, &VUKQuitSignals::quitRequested, &controller, &VUKApplicationController::quitWithoutAsking);
    controller.applicationDidFinishLaunching();
    return QApplication::exec();
}
