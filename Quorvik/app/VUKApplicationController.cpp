#include "VUKApplicationController.h"

#include "VUKBundle.h"

#include <QMainWindow>

VUKApplicationController::VUKApplicationController(QObject *parent) : QObject(parent)
{
}

VUKApplicationController::~VUKApplicationController() = default;

void VUKApplicationController::applicationDidFinishLaunching()
{
    if (m_mainWindow)
        return;
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(VUKBundle::mainBundle().bundleName());
    m_mainWindow->resize(1024, 768);
    m_mainWindow->show();
}
