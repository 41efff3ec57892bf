#pragma once

// The program as its composition root (VUKProgram) assembles it, offscreen,
// against the local demonstration service: a test starts the whole program
// with its real parts, and replaces only its outside edges (a keyring in
// memory holding the demonstration user's credential, a network it can
// switch off, web views without a browser engine, a browser that records).
#include "VUKApplicationController.h"
#include "VUKApplicationCore.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKDataSection.h"
#include "VUKDataSectionController.h"
#include "VUKDownloadImageSetDialogModel.h"
#include "VUKEnterDataModeController.h"
#include "VUKFDefaultKeychain.h"
#include "VUKGridView.h"
#include "VUKImageSetModeController.h"
#include "VUKMemoryKeychainStore.h"
#include "VUKProgram.h"
#include "VUKProgramDriver.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKRecordingURLOpener.h"
#include "VUKRoadReachability.h"
#include "VUKTestEnvironment.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKWindowController.h"

#include <QHeaderView>
#include <QList>
#include <QMainWindow>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

class VUKAssembledProgram : public testing::Test {
protected:
    using Tab = VUKDownloadImageSetDialogModel::Tab;

    void SetUp() override
    {
        QString problem;
        m_service = VUKProgramDriver::startSignedInDemonstration(m_keyring, &problem);
        ASSERT_NE(m_service, nullptr) << problem.toStdString();
    }

    void TearDown() override
    {
        m_program.reset();
        VUKBundle::mainBundle().setResourcePath(QString());
        if (m_service) {
            EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join('\n').toStdString();
        }
    }

    // Makes the program and starts it: it signs in with the kept credential
    // (online while the network is on) and shows its main window.
    void start()
    {
        VUKProgram::Seams seams = VUKProgramDriver::testSeams(m_preferences, m_keyring, m_reachability, m_browser);
        seams.openDocument = [this](const QUrl &document) {
            m_documents.append(document);
            return true;
        };
        m_program = std::make_unique<VUKProgram>(seams);
        m_program->start();
        ASSERT_TRUE(serveEventsUntil([] { return VUKProgramDriver::shownMainWindow() != nullptr; }))
            << VUKProgramDriver::shownWindows();
        expectListedSoon();
    }

    // Back in the image sets (so nothing asks), quits as File › Quit does,
    // with the event loop's exit routine; then the program's objects go.
    void quit()
    {
        if (selectedTab() != QLatin1String("ImageSet"))
            closeSet();
        controller().quit();
        controller().core().applicationWillTerminate();
        m_program.reset();
    }

    VUKApplicationController &controller() { return m_program->controller(); }
    VUKWindowController &window() { return *controller().windowController(); }
    VUKBatchInfo &openSet() { return window().core().batchInfo(); }
    QString selectedTab() { return window().selectedTabIdentifier(); }
    VUKImageSetModeController &imageSets()
    {
        return *dynamic_cast<VUKImageSetModeController *>(window().core().imageSetModeController());
    }
    VUKEnterDataModeController *enterData()
    {
        return dynamic_cast<VUKEnterDataModeController *>(window().core().enterDataModeController());
    }
    VUKDataSectionController &section() { return *enterData()->currentSectionController(); }

    // Waits until the list's rebuild has ended.
    void expectListedSoon()
    {
        EXPECT_TRUE(serveEventsUntil([this] { return !imageSets().isRebuilding(); }));
    }

    void download(Tab tab, int count)
    {
        const QString problem = VUKProgramDriver::download(imageSets(), tab, count);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(serveEventsUntil([this] { return !imageSets().isRebuilding(); }));
    }

    // Selects the set in the list and opens it with Open: the keying mode and its first section.
    void open(const QString &name)
    {
        ASSERT_TRUE(VUKProgramDriver::clickSet(imageSets(), name)) << name.toStdString() << " is not listed";
        ASSERT_TRUE(VUKProgramDriver::clickWhenEnabled(imageSets().openButton()));
        ASSERT_TRUE(serveEventsUntil([this] {
            return selectedTab() == QLatin1String("EnterData") && enterData()
                && enterData()->currentSectionController();
        })) << "the set did not open; shown: "
            << VUKProgramDriver::shownWindows();
        // The project's instructions, when they come up the first time, are read and closed.
        if (auto *instructions = VUKProgramDriver::shown<VUKProjectInstructionsDialog>())
            instructions->closeDialog();
    }

    // Back to the image sets (the open set is saved on the way).
    void closeSet()
    {
        window().core().setNextMode(VUKMainWindowControlling::ImageSetMode);
        window().core().selectNextTab();
        ASSERT_EQ(selectedTab(), QStringLiteral("ImageSet"));
    }

    QHeaderView *recordHeader() { return section().detailsGrid()->horizontalHeader(); }

    std::unique_ptr<VUKTestService> m_service;
    VUKUserDefaults m_preferences{VUKTestEnvironment::homePath() + QStringLiteral("/preferences.conf")};
    VUKFDefaultKeychain m_keyring{std::make_unique<VUKMemoryKeychainStore>()};
    VUKRoadReachability m_reachability;
    VUKRecordingURLOpener m_browser;
    QList<QUrl> m_documents;
    std::unique_ptr<VUKProgram> m_program;
};
