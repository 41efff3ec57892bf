#pragma once

#include "VUKApplicationError.h"
#include "VUKLoginDialogModel.h"
#include "VUKRecordingURLOpener.h"
#include "VUKTestService.h"
#include "VUKWOstrelWebService.h"

#include <gtest/gtest.h>

#include <atomic>

// The sign-in dialog against the local test service, with recording stand-ins
// for the rest: the sign-in with the credential (recorded, answering
// `m_loginAnswer`; a refusal carries '!T&C'), the reachability of the host,
// the browser and the beep. Every test fails whose requests the service
// found faulty.
class VUKSignInTestFixture : public testing::Test {
protected:
    void start(const VUKTestService::Options &options = {})
    {
        QString problem;
        m_service = VUKTestService::start(options, &problem);
        ASSERT_TRUE(m_service) << problem.toStdString();
        m_server = VUKWOstrelWebService::newServiceWithURL(QUrl(m_service->keyingServiceUrl()));
    }
    void TearDown() override
    {
        if (m_service) {
            EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join("\n").toStdString();
        }
    }

    VUKLoginDialogModel::Dependencies dependencies(VUKWOstrelWebService *server)
    {
        VUKLoginDialogModel::Dependencies d;
        d.server = server;
        d.isHostReachable = [this] { return m_reachable.load(); };
        d.login = [this](const VUKURLCredential &credential, VUKError *error) {
            m_credentials.append(credential);
            if (!m_loginAnswer && error)
                *error = VUKApplicationError::make(VUKApplicationError::TermsNotAccepted);
            return m_loginAnswer;
        };
        d.urlOpener = &m_opener;
        d.beep = [this] { ++m_beeps; };
        return d;
    }

    std::unique_ptr<VUKTestService> m_service;
    std::unique_ptr<VUKWOstrelWebService> m_server;
    std::atomic<bool> m_reachable{true};
    bool m_loginAnswer = true;
    QList<VUKURLCredential> m_credentials;
    VUKRecordingURLOpener m_opener;
    int m_beeps = 0;
};
