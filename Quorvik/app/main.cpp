// The program: a Qt application driven by its composition root.
#include "VUKApplicationController.h"
#include "VUKBundle.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKProgram.h"
#include "VUKQuitSignals.h"
#include "VUKSingleInstance.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Desktops match the windows to the installed entry "quorvik.desktop" by
    // this name (Wayland) and by the window class "Quorvik", the application
    // name below (X11); the launcher count reaches that entry too.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvik"));
    // Without its resources the program has no texts, windows or schemas:
    // say so plainly instead of showing empty windows.
    if (const QString problem = VUKBundle::mainBundle().resourceFolderProblem(); !problem.isEmpty()) {
        qCritical("%s", qPrintable(problem));
        QMessageBox::critical(nullptr, QStringLiteral("Quorvik"), problem);
        return 1;
    }
    // One program for the user's files, decided before anything else touches them:
    // a second start hands over to the running one and ends, unless that one
    // ends meanwhile. The lock is held until the very end, after the
    // program's objects are gone.
    const std::unique_ptr<VUKSingleInstance> instance = VUKProgram::claimInstance();
    if (instance->standing() == VUKSingleInstance::Standing::Second) {
        if (const std::optional<int> exitCode = VUKProgram::handOverToRunningProgram(*instance))
            return *exitCode;
    }
    if (instance->standing() == VUKSingleInstance::Standing::Unchecked) {
        qWarning("Whether the program runs already could not be checked: %s", qPrintable(instance->problem()));
        VUKMessageBoxPrompter prompter;
        instance->tellWhenUnchecked(prompter);
    }
    // Ctrl+C and SIGTERM quit through the controller from here on.
    VUKQuitSignals quitSignals;
    QApplication::setApplicationName(VUKBundle::mainBundle().bundleName());
    QApplication::setOrganizationName(VUKBundle::mainBundle().bundleName());
    VUKProgram program;
    QObject::connect(&quitSignals, &VUKQuitSignals::quitRequested, &program.controller(),
        &VUKApplicationController::quitWithoutAsking);
    program.answerLaterStarts(*instance);
    program.start();
    return QApplication::exec();
}
