#pragma once

#include <QObject>

#include <memory>

class QMainWindow;

// Drives the application from start to quit. Until the main window controller
// exists, start-up shows a plain main window titled with the bundle's name;
// closing it, as the last window, ends the application.
class VUKApplicationController : public QObject {
    Q_OBJECT

public:
    explicit VUKApplicationController(QObject *parent = nullptr);
    ~VUKApplicationController() override;

    // Start-up: makes and shows the main window.
    void applicationDidFinishLaunching();

    // The main window once start-up has made it; null before.
    QMainWindow *mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<QMainWindow> m_mainWindow;
};
