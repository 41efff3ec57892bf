// The transport's pieces that need no network: what it makes of an engine
// request, how it reads a response as it arrives, and which URL error each
// libcurl failure becomes.
#include "VUKSoapEnvironment.h"
#include "VUKSoapHttpClient.h"
#include "VUKSoapHttpRequest.h"
#include "VUKWAXIS2HTTPRequest.h"
#include "VUKWAXIS2HTTPResponseReader.h"
#include "VUKWAXIS2HTTPTransportHooks.h"
#include "VUKWHTTPStatusText.h"
#include "VUKWURLError.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

class VUKWTransportRequestTest : public testing::Test {
protected:
    void SetUp() override
    {
        env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
        env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) { logged.push_back(entry.message); });
    }

    std::optional<VUKWAXIS2HTTPRequest> make(
        const std::string &url, const VUKSoapHttpRequest &request = {}, std::int64_t timeoutMilliseconds = 60'000)
    {
        const VUKSoapHttpClient client(url, timeoutMilliseconds);
        return VUKWAXIS2HTTPRequest::make(client, request, *env);
    }

    std::unique_ptr<VUKSoapEnvironment> env;
    std::vector<std::string> logged;
};

TEST_F(VUKWTransportRequestTest, IdleTimeoutIsTheClientsWholeSecondsFromOneSecondOn)
{
    const struct {
        std::int64_t milliseconds;
        int seconds;
    } cases[] = {{0, 60}, {999, 60}, {1000, 1}, {1999, 1}, {2500, 2}, {60'000, 60}, {-5, 60}};
    for (const auto &c : cases) {
        EXPECT_EQ(VUKWAXIS2HTTPRequest::idleTimeoutSeconds(c.milliseconds), c.seconds) << c.milliseconds;
        const auto request = make("https://keying.example.org/ws", {}, c.milliseconds);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->idleTimeoutSeconds(), c.seconds) << c.milliseconds;
    }
}

TEST_F(VUKWTransportRequestTest, SendsHttpsAnywhereButPlainHttpOnlyToThisComputer)
{
    const struct {
        const char *url;
        int error; // 0: the request is made
    } cases[] = {
        {"https://keying.example.org/ostrelwebservice/ostrelwebservice.asmx", 0},
        {"http://127.0.0.1:8080/ws/Ostrel", 0},
        {"http://127.1.2.3/ws/Ostrel", 0},
        {"http://localhost:8080/ws/Ostrel", 0},
        {"http://LOCALHOST/ws/Ostrel", 0},
        {"http://[::1]:8080/ws/Ostrel", 0},
        {"http://keying.example.org/ws/Ostrel", VUKWURLError::AppTransportSecurityRequiresSecureConnection},
        {"http://192.0.2.10/ws/Ostrel", VUKWURLError::AppTransportSecurityRequiresSecureConnection},
        {"http://128.0.0.1/ws/Ostrel", VUKWURLError::AppTransportSecurityRequiresSecureConnection},
        {"http://localhost.example.org/ws", VUKWURLError::AppTransportSecurityRequiresSecureConnection},
        {"http://127.0.0.1.example.org/ws", VUKWURLError::AppTransportSecurityRequiresSecureConnection},
        {"ftp://keying.example.org/ws", VUKWURLError::UnsupportedURL},
        {"file:///etc/passwd", VUKWURLError::UnsupportedURL},
        {"not a url", VUKWURLError::BadURL},
        {"", VUKWURLError::BadURL},
    };
    for (const auto &c : cases) {
        env->clearError();
        const auto request = make(c.url);
        EXPECT_EQ(request.has_value(), c.error == 0) << c.url;
        EXPECT_EQ(env->errorNumber(), c.error) << c.url;
        EXPECT_EQ(env->status(), c.error == 0 ? VUKSoapStatus::Success : VUKSoapStatus::Failure) << c.url;
    }
}

TEST_F(VUKWTransportRequestTest, UserInformationAndFragmentStayOutOfTheAddress)
{
    const auto request = make("https://alice:secret@keying.example.org:8443/ws/Ostrel?x=1#part");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url(), "https://keying.example.org:8443/ws/Ostrel?x=1");
    EXPECT_EQ(request->host(), "keying.example.org");
    for (const std::string &line : logged)
        EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(VUKWTransportRequestTest, PassesTheEngineHeadersButFramesTheBodyItself)
{
    VUKSoapHttpRequest engineRequest;
    engineRequest.addHeader("Content-Type", "application/soap+xml;charset=UTF-8;action=\"urn:a\"");
    engineRequest.addHeader("Content-Length", "12");
    engineRequest.addHeader("Host", "elsewhere.example.org");
    engineRequest.addHeader("X-Empty", "");
    engineRequest.addHeader("Accept", "application/soap+xml");
    engineRequest.addHeader("accept", "text/xml");
    const auto request = make("https://keying.example.org/ws", engineRequest);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method(), "POST");
    EXPECT_EQ(request->headerLines(),
        (std::vector<std::string>{
            "Content-Type: application/soap+xml;charset=UTF-8;action=\"urn:a\"",
            "Accept: application/soap+xml, text/xml",
        }));
    EXPECT_FALSE(request->isChunked());
}

TEST_F(VUKWTransportRequestTest, ChunksTheBodyOnlyForAnExactChunkedTransferEncoding)
{
    const struct {
        std::vector<const char *> encodings;
        bool chunked;
    } cases[] = {
        {{}, false},
        {{"chunked"}, true},
        {{"Chunked"}, false},
        {{"CHUNKED"}, false},
        {{"gzip", "chunked"}, false},
        {{"chunked", "gzip"}, true},
    };
    for (const auto &c : cases) {
        VUKSoapHttpRequest engineRequest;
        for (const char *encoding : c.encodings)
            engineRequest.addHeader("Transfer-Encoding", encoding);
        const auto request = make("https://keying.example.org/ws", engineRequest);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->isChunked(), c.chunked) << testing::PrintToString(c.encodings);
        EXPECT_TRUE(request->headerLines().empty());
    }
}

TEST_F(VUKWTransportRequestTest, RefusesHeaderFieldsThatWouldEndTheirLine)
{
    const struct {
        const char *name;
        const char *value;
    } cases[] = {
        {"X-Injected", "a\r\nHost: elsewhere"},
        {"X-Injected", "a\nb"},
        {"Bad Name", "value"},
        {"Bad:Name", "value"},
    };
    for (const auto &c : cases) {
        VUKSoapHttpRequest engineRequest;
        engineRequest.addHeader(c.name, c.value);
        env->clearError();
        EXPECT_FALSE(make("https://keying.example.org/ws", engineRequest)) << c.name;
        EXPECT_EQ(env->errorNumber(), VUKWURLError::BadURL) << c.name;
    }
    VUKSoapHttpRequest badMethod;
    badMethod.setMethod("POST /x HTTP/1.1\r\n");
    EXPECT_FALSE(make("https://keying.example.org/ws", badMethod));
}

TEST(VUKWTransportResponseReaderTest, KeepsTheFinalHeadAndFoldedValues)
{
    VUKWAXIS2HTTPResponseReader reader(1024);
    const struct {
        const char *line;
        bool completesHead;
    } lines[] = {
        {"HTTP/1.1 100 Continue\r\n", false},
        {"\r\n", false},
        {"HTTP/1.1 401 Unauthorized\r\n", false},
        {"Content-Type: text/html\r\n", false},
        {"X-Folded: first\r\n", false},
        {"\t second\r\n", false},
        {"Not a field\r\n", false},
        {"\r\n", true},
    };
    for (const auto &line : lines)
        EXPECT_EQ(reader.addHeaderLine(line.line), line.completesHead) << line.line;
    ASSERT_TRUE(reader.hasHead());
    EXPECT_EQ(reader.statusCode(), 401);
    ASSERT_EQ(reader.headers().size(), 2u);
    EXPECT_EQ(reader.headers()[0].name, "Content-Type");
    EXPECT_EQ(reader.headers()[0].value, "text/html");
    EXPECT_EQ(reader.headers()[1].value, "first second");
    EXPECT_FALSE(reader.body());
}

TEST(VUKWTransportResponseReaderTest, ReadsTheStatusOfEveryProtocolVersion)
{
    const struct {
        const char *line;
        int status;
    } cases[] = {{"HTTP/1.1 200 OK", 200}, {"HTTP/2 202", 202}, {"HTTP/1.0 500 Internal Server Error", 500},
        {"HTTP/1.1 20", 0}, {"HTTP/1.1 abc", 0}};
    for (const auto &c : cases) {
        VUKWAXIS2HTTPResponseReader reader(16);
        reader.addHeaderLine(c.line);
        reader.addHeaderLine("\r\n");
        EXPECT_EQ(reader.statusCode(), c.status) << c.line;
    }
}

TEST(VUKWTransportResponseReaderTest, HoldsTheBodyUpToItsMaximumAndNotAByteMore)
{
    VUKWAXIS2HTTPResponseReader reader(10);
    EXPECT_TRUE(reader.addBodyBytes(""));
    EXPECT_FALSE(reader.body()) << "no body before its first byte";
    EXPECT_TRUE(reader.addBodyBytes("12345"));
    EXPECT_TRUE(reader.addBodyBytes("67890"));
    EXPECT_FALSE(reader.addBodyBytes("x"));
    EXPECT_TRUE(reader.bodyTooLarge());
    EXPECT_EQ(reader.takeBody(), "1234567890");
}

TEST(VUKWURLErrorTest, MapsEveryCurlFailureOntoTheUrlErrorsCallersCompare)
{
    const struct {
        CURLcode curl;
        VUKWURLError::Code code;
    } cases[] = {
        {CURLE_OPERATION_TIMEDOUT, VUKWURLError::TimedOut},
        {CURLE_COULDNT_CONNECT, VUKWURLError::CannotConnectToHost},
        {CURLE_COULDNT_RESOLVE_HOST, VUKWURLError::CannotFindHost},
        {CURLE_PEER_FAILED_VERIFICATION, VUKWURLError::ServerCertificateUntrusted},
        {CURLE_SSL_CONNECT_ERROR, VUKWURLError::SecureConnectionFailed},
        {CURLE_PARTIAL_FILE, VUKWURLError::NetworkConnectionLost},
        {CURLE_GOT_NOTHING, VUKWURLError::NetworkConnectionLost},
        {CURLE_RECV_ERROR, VUKWURLError::NetworkConnectionLost},
        {CURLE_SEND_FAIL_REWIND, VUKWURLError::NetworkConnectionLost},
        {CURLE_FILESIZE_EXCEEDED, VUKWURLError::DataLengthExceedsMaximum},
        {CURLE_TOO_MANY_REDIRECTS, VUKWURLError::HTTPTooManyRedirects},
        {CURLE_ABORTED_BY_CALLBACK, VUKWURLError::Cancelled},
        {CURLE_BAD_CONTENT_ENCODING, VUKWURLError::CannotDecodeContentData},
        {CURLE_UNSUPPORTED_PROTOCOL, VUKWURLError::BadServerResponse},
        {CURLE_OUT_OF_MEMORY, VUKWURLError::Unknown},
    };
    for (const auto &c : cases) {
        const VUKWURLError error = VUKWURLError::fromCurlCode(c.curl);
        EXPECT_EQ(error.code(), c.code) << curl_easy_strerror(c.curl);
        EXPECT_EQ(error.domain(), "NSURLErrorDomain");
        EXPECT_FALSE(error.description().empty());
    }
}

TEST(VUKWURLErrorTest, GivesEveryCodeItsOwnText)
{
    const VUKWURLError::Code codes[] = {VUKWURLError::Unknown, VUKWURLError::Cancelled, VUKWURLError::BadURL,
        VUKWURLError::TimedOut, VUKWURLError::UnsupportedURL, VUKWURLError::CannotFindHost,
        VUKWURLError::CannotConnectToHost, VUKWURLError::NetworkConnectionLost, VUKWURLError::HTTPTooManyRedirects,
        VUKWURLError::BadServerResponse, VUKWURLError::CannotDecodeContentData,
        VUKWURLError::RequestBodyStreamExhausted, VUKWURLError::AppTransportSecurityRequiresSecureConnection,
        VUKWURLError::DataLengthExceedsMaximum, VUKWURLError::CannotReadRequestBody,
        VUKWURLError::SecureConnectionFailed, VUKWURLError::ServerCertificateUntrusted};
    std::set<std::string_view> texts;
    for (const VUKWURLError::Code code : codes)
        EXPECT_TRUE(texts.insert(VUKWURLError(code).description()).second) << code << " shares its text";
}

TEST(VUKWHTTPStatusTextTest, GivesAFixedPhraseOrThatOfTheStatusClass)
{
    EXPECT_EQ(VUKWHTTPStatusText::reasonPhrase(200), "OK");
    EXPECT_EQ(VUKWHTTPStatusText::reasonPhrase(401), "Unauthorized");
    EXPECT_EQ(VUKWHTTPStatusText::reasonPhrase(299), "Success");
    EXPECT_EQ(VUKWHTTPStatusText::reasonPhrase(599), "Server Error");
    EXPECT_EQ(VUKWHTTPStatusText::reasonPhrase(0), "Unknown Status");
}

TEST_F(VUKWTransportRequestTest, HooksRefuseAClientWithoutAddressAndAHeadWithoutExchange)
{
    VUKSoapHttpClient client("", 1000);
    VUKSoapHttpRequest request;
    request.body().append("<x/>");
    EXPECT_EQ(vuk_objc_axis2_http_client_send(client, *env, request, nullptr), 0);
    EXPECT_EQ(env->errorNumber(), static_cast<int>(VUKSoapErrorCode::RequestUrlNotSet));
    EXPECT_EQ(logged,
        (std::vector<std::string>{std::string(VUKSoapErrorMessage(VUKSoapErrorCode::RequestUrlNotSet)),
            "Request url is not set.", "Failed to create HTTP agent."}));
    EXPECT_FALSE(client.requestSent());

    env->clearError();
    EXPECT_EQ(vuk_objc_axis2_http_client_receive_header(client, *env), -1);
    EXPECT_EQ(env->errorNumber(), 0);
}

TEST_F(VUKWTransportRequestTest, HooksSendNothingToARemoteHostOverPlainHttp)
{
    VUKSoapHttpClient client("http://192.0.2.10/ostrelwebservice/ostrelwebservice.asmx", 1000);
    VUKSoapHttpRequest request;
    request.body().append("<x/>");
    EXPECT_EQ(vuk_objc_axis2_http_client_send(client, *env, request, nullptr), 0);
    EXPECT_EQ(env->errorNumber(), VUKWURLError::AppTransportSecurityRequiresSecureConnection);
    EXPECT_FALSE(client.requestSent());
    EXPECT_FALSE(client.recordedResponseStatus());
    EXPECT_EQ(vuk_objc_axis2_http_client_receive_header(client, *env), -1);
}

} // namespace
