// The program: a Qt application driven by the application controller.
#include "VUKApplicationController.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    VUKApplicationController controller;
    controller.applicationDidFinishLaunching();
    return QApplication::exec();
}
