#pragma once

#include "VUKArbitrationModeServices.h"
#include "VUKModeCommands.h"
#include "VUKModeController.h"
#include "VUKViewController.h"

#include <QPointer>

class VUKArbitrateModeController;
class VUKMainWindowControlling;
class VUKSetFormTypeModeController;

// The two arbitration modes as the main window sees them: each is the view
// controller of its tab (the mode's widget is its view, made on first use),
// is made with the open set's objects and the main window, serves its menu
// commands and, for the arbitrate mode, answers the document navigation.
//
// What the window is asked goes to the main window each mode was made with:
// the set-form-type mode enables the arbitrate tab and moves to its next
// mode; the arbitrate mode moves to the previous or the next document and
// returns to the image sets once the set is submitted.

// The menu commands of a mode, served by its widget once it is made.
class VUKForwardedModeCommands : public VUKModeCommands {
public:
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    QKeySequence menuItemShortcut(const QString &action) const override;
    void perform(const QString &action) override;
    // Kept for the widget made later.
    void setContextMenu(ContextMenu popUp) override;

protected:
    // The widget; null before it is made.
    virtual VUKModeCommands *commandTarget() const = 0;
    // The window's context menu, for the widget once it is made.
    const ContextMenu &contextMenu() const { return m_contextMenu; }

private:
    ContextMenu m_contextMenu;
};

class VUKArbitrateMode : public VUKViewController,
                         public VUKModeController,
                         public VUKNavigation,
                         public VUKForwardedModeCommands {
    Q_OBJECT
public:
    VUKArbitrateMode(const VUKModeSession &session, VUKMainWindowControlling &window,
        const VUKArbitrationModeServices &services = {}, QObject *parent = nullptr);
    ~VUKArbitrateMode() override;

    VUKArbitrateModeController *controller();

    // VUKModeController
    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return this; }
    VUKNavigation *navigation() override { return this; }
    // VUKNavigation: not past the last document, not before the first.
    bool canNavigateForward() override;
    bool canNavigateBackvard() override;

protected:
    QWidget *makeView() override;
    VUKModeCommands *commandTarget() const override;

private:
    VUKModeSession m_session;
    VUKMainWindowControlling &m_window;
    VUKArbitrationModeServices m_services;
    QPointer<VUKArbitrateModeController> m_controller;
};

class VUKSetFormTypeMode : public VUKViewController, public VUKModeController, public VUKForwardedModeCommands {
    Q_OBJECT
public:
    VUKSetFormTypeMode(const VUKModeSession &session, VUKMainWindowControlling &window,
        const VUKArbitrationModeServices &services = {}, QObject *parent = nullptr);
    ~VUKSetFormTypeMode() override;

    VUKSetFormTypeModeController *controller();

    // VUKModeController
    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return this; }

protected:
    QWidget *makeView() override;
    VUKModeCommands *commandTarget() const override;

private:
    VUKModeSession m_session;
    VUKMainWindowControlling &m_window;
    VUKArbitrationModeServices m_services;
    QPointer<VUKSetFormTypeModeController> m_controller;
};
