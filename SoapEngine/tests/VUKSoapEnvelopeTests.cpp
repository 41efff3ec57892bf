// Reading replies into envelopes, faults, and the policy reader.
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapPolicyReader.h"
#include "VUKSoapXmlReaderLimits.h"
#include "VUKTestPaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// Pastes the body in unescaped, so a caller can pass markup that is deliberately unbalanced, such
// as a lone <r>. The XML declaration at the front is exactly 38 characters long, and the external
// entity case below relies on that when it cuts it off with substr(38); change the declaration and
// that offset has to change too.
std::string envelope12(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + kSoap12 + "\"><soap:Body>" + body
        + "</soap:Body></soap:Envelope>";
}

class VUKSoapEnvelopeTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the error record and any capture hook
    // start fresh. The Critical level limits what is written, not what a capture hook sees.
    std::unique_ptr<VUKSoapEnvironment> env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
};

TEST_F(VUKSoapEnvelopeTest, ReadsASuccessfulReply)
{
    const auto reply
        = VUKSoapEnvelope::parse(envelope12("<GetVersionResponse xmlns=\"http://localhost/OstrelStatsService/\">"
                                            "<GetVersionResult>1.2</GetVersionResult></GetVersionResponse>"),
            *env);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->version(), VUKSoapVersion::Soap12);
    EXPECT_EQ(reply->header(), nullptr);
    EXPECT_FALSE(reply->fault());
    const VUKSoapElement *content = reply->bodyFirstElement();
    ASSERT_TRUE(content);
    // The element has no prefix and gets its namespace from the default xmlns, so this also shows
    // that names are compared by namespace URI and local name.
    EXPECT_TRUE(content->matches("http://localhost/OstrelStatsService/", "GetVersionResponse"));
    EXPECT_EQ(content->firstChildElement()->text(), "1.2");
}

TEST_F(VUKSoapEnvelopeTest, ReadsFaultsWithAndWithoutReason)
{
    // SOAP 1.2 nests the code in Code/Value and the reason in Reason/Text, while SOAP 1.1 uses
    // plain faultcode and faultstring children; both have to come out through the same two
    // getters. The code keeps its prefix as sent, and of several reason texts the first one, here
    // the English one, is expected.
    const struct {
        const char *name;
        std::string reply;
        std::optional<std::string> code;
        // An absent value is nullopt, not an empty string. The case with an empty Text element
        // expects nullopt as well, so callers need to test for just one form of "no reason".
        std::optional<std::string> reason;
    } cases[] = {
        {"SOAP 1.2 with reason",
            envelope12("<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                       "<soap:Reason><soap:Text xml:lang=\"en\">Batch 7 is locked</soap:Text>"
                       "<soap:Text xml:lang=\"de\">gesperrt</soap:Text></soap:Reason></soap:Fault>"),
            "soap:Receiver", "Batch 7 is locked"},
        {"SOAP 1.2 without reason",
            envelope12("<soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code></soap:Fault>"),
            "soap:Sender", std::nullopt},
        {"SOAP 1.2 with an empty reason text",
            envelope12("<soap:Fault><soap:Reason><soap:Text xml:lang=\"en\"/></soap:Reason></soap:Fault>"),
            std::nullopt, std::nullopt},
        {"SOAP 1.1",
            "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault>"
            "<faultcode>e:Server</faultcode><faultstring>Server was unable</faultstring></e:Fault></e:Body>"
            "</e:Envelope>",
            "e:Server", "Server was unable"},
    };
    for (const auto &c : cases) {
        const auto reply = VUKSoapEnvelope::parse(c.reply, *env);
        ASSERT_TRUE(reply) << c.name;
        const std::optional<VUKSoapFault> fault = reply->fault();
        ASSERT_TRUE(fault) << c.name;
        EXPECT_EQ(fault->code(), c.code) << c.name;
        EXPECT_EQ(fault->reasonText(), c.reason) << c.name;
        // The search leaves out the prefix because the 1.2 replies write soap:Fault and the 1.1
        // reply writes e:Fault.
        EXPECT_NE(fault->toXml().find("Fault"), std::string::npos) << c.name;
    }
}

TEST_F(VUKSoapEnvelopeTest, WritesAFaultWithoutReasonAsStandaloneXml)
{
    const auto reply = VUKSoapEnvelope::parse(
        envelope12("<soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code></soap:Fault>"), *env);
    ASSERT_TRUE(reply);
    // In the reply the soap prefix is declared on the Envelope, which is not part of what is
    // written here. The declaration therefore has to reappear on the Fault, and once only, since
    // Code and Value inherit it.
    EXPECT_EQ(reply->fault()->toXml(),
        "<soap:Fault xmlns:soap=\"" + kSoap12
            + "\"><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code></soap:Fault>");
}

TEST_F(VUKSoapEnvelopeTest, RefusesWhatIsNoEnvelope)
{
    // Two errors are told apart: text the XML reader rejects, and well-formed XML that is not a
    // SOAP envelope with a body. The truncated case keeps 60 characters, the 38 of the declaration
    // plus 22, which ends inside the xmlns:soap attribute name. In the entity case the declaration
    // is cut off because XML allows nothing before it, so it could not follow the DOCTYPE.
    const struct {
        const char *name;
        std::string reply;
        VUKSoapErrorCode error;
    } cases[] = {
        {"truncated", envelope12("<r>").substr(0, 60), VUKSoapErrorCode::ReplyNotWellFormed},
        {"HTML error page", "<html><body>502 Bad Gateway</body></html>", VUKSoapErrorCode::ReplyNotSoapEnvelope},
        {"envelope of another namespace", "<Envelope xmlns=\"urn:x\"><Body/></Envelope>",
            VUKSoapErrorCode::ReplyNotSoapEnvelope},
        {"no body", "<soap:Envelope xmlns:soap=\"" + kSoap12 + "\"><soap:Header/></soap:Envelope>",
            VUKSoapErrorCode::ReplyNotSoapEnvelope},
        {"external entity",
            "<!DOCTYPE soap:Envelope [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + envelope12("&x;").substr(38),
            VUKSoapErrorCode::ReplyNotWellFormed},
        {"empty", "", VUKSoapErrorCode::ReplyNotWellFormed},
    };
    for (const auto &c : cases) {
        std::vector<std::string> logged;
        env->log().setCaptureHook([&logged](const VUKSoapLogEntry &entry) { logged.push_back(entry.message); });
        // Neighbouring cases expect the same error number, so without this reset a parse that
        // recorded nothing could pass on the number left by the case before.
        env->clearError();
        EXPECT_FALSE(VUKSoapEnvelope::parse(c.reply, *env)) << c.name;
        EXPECT_EQ(env->errorNumber(), static_cast<int>(c.error)) << c.name;
        EXPECT_EQ(env->status(), VUKSoapStatus::Failure) << c.name;
        // A refusal is logged once, not again by every layer it passes through.
        EXPECT_EQ(logged.size(), 1u) << c.name;
    }
}

TEST_F(VUKSoapEnvelopeTest, RefusesRepliesLargerThanTheCap)
{
    // The open <r> makes this text malformed as well, so getting ReplyTooLarge shows that the size
    // is judged before the XML is. The padding makes it one byte longer than the cap.
    std::string reply = envelope12("<r>");
    reply.resize(VUKSoapMaximumReplySize + 1, ' ');
    EXPECT_FALSE(VUKSoapEnvelope::parse(reply, *env));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::ReplyTooLarge));
}

TEST_F(VUKSoapEnvelopeTest, ReadsBothShippedPolicies)
{
    const std::string resources = VUKTestPaths::source(QStringLiteral("resources/")).toStdString();
    const std::optional<VUKSoapPolicy> keying = VUKSoapPolicyReader::readFile(resources + "ostrel_policy.xml", *env);
    ASSERT_TRUE(keying);
    EXPECT_EQ(*keying, (VUKSoapPolicy{true, true, true}));
    const std::optional<VUKSoapPolicy> statistics
        = VUKSoapPolicyReader::readFile(resources + "ostrelstats_policy.xml", *env);
    ASSERT_TRUE(statistics);
    EXPECT_EQ(*statistics, (VUKSoapPolicy{true, false, false}));
}

TEST_F(VUKSoapEnvelopeTest, ReportsUnreadableAndUnknownPolicyContent)
{
    std::vector<VUKSoapLogEntry> logged;
    env->log().setCaptureHook([&logged](const VUKSoapLogEntry &entry) { logged.push_back(entry); });

    EXPECT_FALSE(VUKSoapPolicyReader::readFile(
        VUKTestPaths::source(QStringLiteral("resources/no_such_policy.xml")).toStdString(), *env));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::PolicyUnreadable));
    // An endless file is refused once past the size bound, not read until memory runs out.
    env->clearError();
    EXPECT_FALSE(VUKSoapPolicyReader::readFile("/dev/zero", *env));
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::PolicyUnreadable));
    // The root has the right local name but the wrong namespace, and the next text breaks off
    // inside its start tag. Neither yields a policy, not even one with all flags false.
    EXPECT_FALSE(VUKSoapPolicyReader::read("<wsp:Policy xmlns:wsp=\"urn:wrong\"/>", *env));
    EXPECT_FALSE(VUKSoapPolicyReader::read("<wsp:Policy", *env));

    // The failed reads above went through the same hook, so the list is emptied to make the count
    // of two below apply to the next read alone.
    logged.clear();
    const std::optional<VUKSoapPolicy> policy = VUKSoapPolicyReader::read(
        "<wsp:Policy xmlns:wsp=\"http://schemas.xmlsoap.org/ws/2004/09/policy\" "
        "xmlns:sp=\"http://schemas.xmlsoap.org/ws/2005/07/securitypolicy\">"
        "<sp:SupportingTokens><wsp:Policy><sp:UsernameToken><wsp:Policy><sp:HashPassword/></wsp:Policy>"
        "</sp:UsernameToken></wsp:Policy></sp:SupportingTokens><sp:Wss10/></wsp:Policy>",
        *env);
    ASSERT_TRUE(policy);
    // UsernameToken is found although it sits two levels down, inside SupportingTokens and a
    // nested Policy, and it accounts for the third flag. Assertions the reader does not know leave
    // the result usable and are merely logged.
    EXPECT_EQ(*policy, (VUKSoapPolicy{false, false, true}));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].level, VUKSoapLogLevel::Warning);
    // Entries come in document order: HashPassword is nested in the token, which ends before Wss10
    // begins.
    EXPECT_NE(logged[0].message.find("HashPassword"), std::string::npos);
    EXPECT_NE(logged[1].message.find("Wss10"), std::string::npos);
}

} // namespace
