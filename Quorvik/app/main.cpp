// The program: a Qt application driven by its composition root.
#include "VUKApplicationController.h"
#include "VUKBundle.h"
#include "VUKProgram.h"
#include "VUKQuitSignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Ctrl+C and SIGTERM quit through the controller from here on.
    VUKQuitSignals quitSignals;
    QApplication::setApplicationName(VUKBundle::mainBundle().bundleName());
    QApplication::setOrganizationName(VUKBundle::mainBundle().bundleName());
    VUKProgram program;
    QObject::connect(&quitSignals, &VUKQuitSignals::quitRequested, &program.controller(),
        &VUKApplicationController::quitWithoutAsking);
    program.start();
    return QApplication::exec();
}
