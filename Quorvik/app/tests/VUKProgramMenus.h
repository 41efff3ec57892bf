#pragma once

#include "VUKAppTestDoubles.h"
#include "VUKApplicationController.h"
#include "VUKFakeWebView.h"
#include "VUKKeyboardWindow.h"
#include "VUKMessageBoxPrompter.h"
#include "VUKOpenSet.h"
#include "VUKProgramWindow.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QAction>
#include <QMap>
#include <QSet>
#include <QShortcut>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

// The program's menus (its application controller) over the program's modes
// and an open set of their own, with fake web views, a recording browser, an
// online session whose sign-in succeeds and preferences in a temporary folder.
struct VUKProgramMenus {
    VUKProgramMenus()
    {
        session.loginResults.push_back(std::nullopt);
        VUKApplicationController::Services services;
        services.modes = &modes;
        services.session = set.session();
        services.saveOpenSet = [this](VUKError *error) { return set.save(error); };
        services.online = &session;
        services.urlOpener = &opener;
        services.openDocument = [](const QUrl &) { return true; };
        services.makeWebView = [] { return std::make_unique<VUKFakeWebView>(); };
        services.prompts = &prompter;
        controller = std::make_unique<VUKApplicationController>(services, defaults);
    }

    VUKWindowController &window() const { return *controller->windowController(); }

    // Started, the window active.
    void launch()
    {
        controller->applicationDidFinishLaunching();
        window().resize(1200, 800);
        window().show();
        window().activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(&window()));
    }

    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("preferences.conf"))};
    QStringList sessionLog;
    ScriptedOnlineSession session{sessionLog};
    VUKRecordingURLOpener opener;
    VUKOpenSet set;
    VUKMessageBoxPrompter prompter;
    VUKApplicationModes modes{VUKProgramWindow::environment(set, session, defaults, opener, &prompter)};
    std::unique_ptr<VUKApplicationController> controller;
};

// Every key sequence that more than one enabled action or shortcut of the
// window holds, with its holders: Qt gives such a key to none of them.
inline QStringList VUKSharedKeys(QWidget &window)
{
    QSet<QAction *> actions;
    for (QAction *action : window.findChildren<QAction *>())
        actions.insert(action);
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        for (QAction *action : widget->actions())
            actions.insert(action);
    }
    QMap<QString, QStringList> holders;
    for (const QAction *action : std::as_const(actions)) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        for (const QKeySequence &keys : action->shortcuts())
            holders[keys.toString()].append(action->objectName() + u' ' + action->text());
    }
    for (const QShortcut *shortcut : window.findChildren<QShortcut *>()) {
        if (!shortcut->isEnabled())
            continue;
        for (const QKeySequence &keys : shortcut->keys())
            holders[keys.toString()].append(QStringLiteral("shortcut ") + shortcut->objectName());
    }
    QStringList shared;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.value().size() > 1)
            shared.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    }
    return shared;
}
