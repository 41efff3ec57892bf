#include "VUKWStatisticsServiceTest.h"

#include "VUKSoapOptions.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"
#include "axis2_stub_OstrelStatsWebService.h"

VUKWServiceTest::Stub VUKWStatisticsServiceTest::statisticsStub(const std::string &endpoint, const char *operation)
{
    Stub stub(axis2_stub_create_OstrelStatsWebService(env.get(), "/opt/quorvik/axis2", endpoint.c_str()));
    if (!stub) {
        ADD_FAILURE() << "no stub";
        return stub;
    }
    VUKSoapOptions &options = *stub->options();
    options.setProperty(
        VUKSoapOptions::kAddressingVersionProperty, std::string("http://schemas.xmlsoap.org/ws/2004/08/addressing"));
    options.setReplyTo(VUKSoapEndpointReference("http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous"));
    if (operation) {
        const std::string action = std::string(kStatisticsNamespace) + operation;
        options.setSoapAction(action);
        options.setAction(action);
    }
    VUKSoapServiceClient &client = *stub->serviceClient();
    client.setPolicy(VUKSoapPolicyReader::readFile(VUK_SOURCE_DIR "/resources/ostrelstats_policy.xml", *env));
    client.setConfigurationParameter(
        VUKSoapServiceClient::kSecurityContextParameter, VUKSoapSecurityConfiguration{{}, {}, 86400});
    client.engageModule(VUKSoapServiceClient::kAddressingModule, *env);
    return stub;
}
