#pragma once

#include "VUKTestService.h"
#include "VUKWOstrelStatsWebServiceImpl.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

// A test of the facades against the local test service: the service over
// plain HTTP on 127.0.0.1, a keying facade for its keying address signed in
// with an account the service knows, and a statistics facade for its
// statistics address. Unless a test says it expects them, the service's
// checks must find nothing wrong in the requests.
class VUKWClientTest : public testing::Test {
public:
    static constexpr const char *kUser = "tester";
    static constexpr const char *kToken = "test-token";

    // The element fields of one request's operation element, in order; the
    // fields of a nested element by their path ("a/b"), an element without
    // children by its text.
    struct SentRequest {
        QString operation;
        QList<std::pair<QString, QString>> fields;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // The next request of `operation` is answered by `behaviour` with these
    // parameters (see the test service's README).
    void script(const char *operation, const QString &behaviour, QJsonObject parameters = {});
    // The next request of `operation` is answered with a response element
    // holding `content`.
    void answer(const char *operation, const QString &content);
    // The requests received so far, read from their bodies.
    QList<SentRequest> sentRequests();
    void expectViolations() { m_violationsExpected = true; }
    // Checks the service found no fault in the requests so far, and forgets
    // them, their scripts and the faults.
    void resetService();

    std::unique_ptr<VUKTestService> service;
    std::unique_ptr<VUKWOstrelWebServiceImpl> facade;
    std::unique_ptr<VUKWOstrelStatsWebServiceImpl> statistics;

private:
    bool m_violationsExpected = false;
};
