#pragma once

#include "VUKArbitrationModeServices.h"
#include "VUKModeCommands.h"
#include "VUKModeController.h"
#include "VUKViewController.h"

#include <QPointer>

class VUKArbitrateModeController;
class VUKSetFormTypeModeController;

// The two arbitration modes as the main window sees them: each is the view
// controller of its tab (the mode's widget is its view, made on first use),
// takes the window's session objects, serves its menu commands and, for the
// arbitrate mode, answers the document navigation.
//
// What the window is asked goes through VUKMainWindowControlling::shared()
// (nothing happens while none is registered): the set-form-type mode enables
// the arbitrate tab and moves to its next mode; the arbitrate mode returns
// to the image sets once the set is submitted. Moving to the previous or the
// next document is the window controller's own command, which the
// application connects to documentRequested().

// The menu commands of a mode, served by its widget once it is made.
class VUKForwardedModeCommands : public VUKModeCommands {
public:
    bool handlesMenuCommand(const QString &action) const override;
    bool isMenuItemEnabled(const QString &action) const override;
    QString menuItemTitleKey(const QString &action) const override;
    void perform(const QString &action) override;

protected:
    // The widget; null before it is made.
    virtual VUKModeCommands *commandTarget() const = 0;
};

class VUKArbitrateMode : public VUKViewController,
                         public VUKModeController,
                         public VUKNavigation,
                         public VUKForwardedModeCommands {
    Q_OBJECT
public:
    explicit VUKArbitrateMode(const VUKArbitrationModeServices &services = {}, QObject *parent = nullptr);
    ~VUKArbitrateMode() override;

    VUKArbitrateModeController *controller();

    // VUKModeController
    void setSession(const VUKModeSession &session) override;
    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return this; }
    VUKNavigation *navigation() override { return this; }
    // VUKNavigation: not past the last document, not before the first.
    bool canNavigateForward() override;
    bool canNavigateBackvard() override;

Q_SIGNALS:
    // The mode asks for the next (true) or the previous document.
    void documentRequested(bool next);

protected:
    QWidget *makeView() override;
    VUKModeCommands *commandTarget() const override;

private:
    VUKArbitrationModeServices m_services;
    VUKModeSession m_session;
    QPointer<VUKArbitrateModeController> m_controller;
};

class VUKSetFormTypeMode : public VUKViewController, public VUKModeController, public VUKForwardedModeCommands {
    Q_OBJECT
public:
    explicit VUKSetFormTypeMode(const VUKArbitrationModeServices &services = {}, QObject *parent = nullptr);
    ~VUKSetFormTypeMode() override;

    VUKSetFormTypeModeController *controller();

    // VUKModeController
    void setSession(const VUKModeSession &session) override;
    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return this; }

protected:
    QWidget *makeView() override;
    VUKModeCommands *commandTarget() const override;

private:
    VUKArbitrationModeServices m_services;
    VUKModeSession m_session;
    QPointer<VUKSetFormTypeModeController> m_controller;
};
