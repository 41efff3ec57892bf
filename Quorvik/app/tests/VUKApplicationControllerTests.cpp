#include "VUKApplicationController.h"

#include "VUKBundle.h"

#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

TEST(VUKApplicationControllerTest, StartUpShowsOneMainWindowNamedAfterTheBundle)
{
    VUKApplicationController controller;
    EXPECT_EQ(controller.mainWindow(), nullptr);

    controller.applicationDidFinishLaunching();
    QMainWindow *window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), VUKBundle::mainBundle().bundleName());
    EXPECT_FALSE(window->windowTitle().isEmpty());

    // A second start-up notice makes no second window.
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(controller.mainWindow(), window);
}

TEST(VUKApplicationControllerTest, ClosingTheMainWindowEndsTheApplication)
{
    VUKApplicationController controller;
    controller.applicationDidFinishLaunching();
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    // The event loop ends with 0 when the window closes; a loop still running
    // after five seconds ends with 1.
    QTimer::singleShot(0, controller.mainWindow(), [&controller] { controller.mainWindow()->close(); });
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(controller.mainWindow()->isVisible());
    EXPECT_EQ(lastClosed.count(), 1);
}
