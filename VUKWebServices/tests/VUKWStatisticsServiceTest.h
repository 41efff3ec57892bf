#pragma once

#include "VUKWServiceTest.h"

#include <string>

// A test of the statistics service's stub: statistics stubs set up the way
// the client sets one up for an operation (addressing, the statistics
// policy, which asks for no security header, and only the addressing module
// engaged), against the local test service or any address.
class VUKWStatisticsServiceTest : public VUKWServiceTest {
public:
    static constexpr const char *kStatisticsNamespace = "http://localhost/OstrelStatsService/";

protected:
    // `operation` null: the options hold no SOAP action.
    Stub statisticsStub(const std::string &endpoint, const char *operation);
    Stub statisticsStub(const char *operation)
    {
        return statisticsStub(service->statisticsServiceUrl().toStdString(), operation);
    }
};
