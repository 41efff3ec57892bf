// How the JSON calls use their connections: a request goes out once, never
// again on its own (a server of the test's own, apart from the test service,
// counts what arrives), and a reply that stops moving is cut after the idle
// timeout, while one that keeps moving slowly is not.
#include "VUKWClientTest.h"
#include "VUKWJSONCallTest.h"
#include "VUKWKeepAliveServer.h"
#include "VUKWURLErrorDomain.h"

#include <functional>

namespace {

namespace Completions = VUKWJSONCompletions;
using Recorder = VUKWJSONCallRecorder;
using RecorderPtr = VUKWJSONCallRecorderPtr;
using Facade = VUKWOstrelWebServiceImpl;
using Drop = VUKWKeepAliveServer::Drop;

constexpr const char *kExchange = "/api/exchangeocode";
constexpr const char *kList = "/api/korzel/feedback";
constexpr const char *kAccept = "/api/korzel/feedback/accept";
constexpr const char *kLogout = "/api/logout";

VUKWReviewFeedback someFeedback()
{
    VUKWReviewFeedback feedback;
    feedback.setKeyerBatchId(4711);
    feedback.setReviewerBatchId(9001);
    return feedback;
}

// Starts one JSON call that completes into the recorder.
using Call = std::function<void(Facade &, RecorderPtr)>;

const Call exchangeCode = [](Facade &f, RecorderPtr r) {
    f.fetchUserCredentialUsingAuthorizationCode("single-use-code", Completions::credential(r));
};
const Call listFeedback = [](Facade &f, RecorderPtr r) { f.getReviewFeedbackListWithCompletion(Completions::list(r)); };
const Call acceptFeedback
    = [](Facade &f, RecorderPtr r) { f.acceptReviewFeedback(someFeedback(), Completions::accept(r)); };
const Call logOut = [](Facade &f, RecorderPtr r) { f.logoutUserWithCompletion(Completions::logout(r)); };

// A request that reached the server must never be sent again by the
// transport, whatever became of its connection: the code of a sign-in is
// good for one exchange, an acceptance is an action. An earlier call leaves
// its connection open at the server; the server drops a connection without
// a reply when a request comes on it again (or, where the row says so,
// every connection a request comes on).
TEST(VUKWJSONConnectionTest, ARequestIsSentOnceWhateverBecomesOfItsConnection)
{
    struct Case {
        const char *fault; // what is wrong when the row fails
        const char *path;
        Drop drop;
        Call call;
        bool succeeds; // else it fails with the lost connection
    };
    const Case cases[] = {
        {"a code exchange after an earlier call was sent again on a new connection", kExchange,
            Drop::OnReusedConnection, exchangeCode, true},
        {"a feedback list after an earlier call was sent again on a new connection", kList, Drop::OnReusedConnection,
            listFeedback, true},
        {"an acceptance after an earlier call was sent again on a new connection", kAccept, Drop::OnReusedConnection,
            acceptFeedback, true},
        {"a code exchange whose connection dies was sent again", kExchange, Drop::Always, exchangeCode, false},
        {"an acceptance whose connection dies was sent again", kAccept, Drop::Always, acceptFeedback, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        VUKWKeepAliveServer dropping({
            {kLogout, 200, "", Drop::Never},
            {kExchange, 200, R"({"code":"OK","login":"keyer","token":"fresh-token"})",
                c.path == std::string(kExchange) ? c.drop : Drop::Never},
            {kList, 200, "[]", c.path == std::string(kList) ? c.drop : Drop::Never},
            {kAccept, 200, "", c.path == std::string(kAccept) ? c.drop : Drop::Never},
        });
        ASSERT_TRUE(dropping.isListening());
        Facade facade{QUrl(QString::fromStdString(dropping.url("/ostrelwebservice/ostrelwebservice.asmx")))};
        facade.setUserName("keyer", "token");

        const RecorderPtr earlier = Recorder::make();
        logOut(facade, earlier);
        ASSERT_TRUE(earlier->waitForCompletion());
        ASSERT_TRUE(earlier->error().isNull());

        const RecorderPtr call = Recorder::make();
        c.call(facade, call);
        ASSERT_TRUE(call->waitForCompletion()) << "the call never completed";
        EXPECT_EQ(dropping.requestCount(c.path), 1);
        EXPECT_EQ(call->count(), 1);
        if (c.succeeds) {
            EXPECT_TRUE(call->error().isNull()) << call->error().domain().toStdString() << " " << call->error().code();
        } else {
            EXPECT_EQ(call->error().domain(), kVUKWURLErrorDomain);
            EXPECT_EQ(call->error().code(), VUKWURLError::NetworkConnectionLost);
        }
    }
}

using VUKWJSONIdleTimeoutTest = VUKWClientTest;

// The idle timeout means "no byte for that long": a reply that stops
// moving for three times the timeout after its first half is cut (an
// average over the reply's earlier bytes would still count it as moving),
// and a reply that comes in small parts, each within the timeout, is read
// whole however long it takes in all.
TEST_F(VUKWJSONIdleTimeoutTest, AReplyIsCutOnlyWhenNoByteMovedForTheTimeout)
{
    struct Case {
        const char *fault;
        QJsonObject trickle;
        std::int64_t timeoutMilliseconds;
        bool cut;
    };
    const Case cases[] = {
        {"a reply silent for three seconds after its first half was not cut", {{"pieces", 2}, {"milliseconds", 3000}},
            1000, true},
        {"a reply that kept moving was cut", {{"pieces", 8}, {"milliseconds", 300}}, 2000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        facade->setTimeoutMilliseconds(c.timeoutMilliseconds);
        script("korzel/feedback", "trickle", c.trickle);
        const RecorderPtr call = Recorder::make();
        facade->getReviewFeedbackListWithCompletion(Completions::list(call));
        ASSERT_TRUE(call->waitForCompletion());
        if (c.cut) {
            EXPECT_EQ(call->error().domain(), kVUKWURLErrorDomain);
            EXPECT_EQ(call->error().code(), VUKWURLError::TimedOut);
        } else {
            EXPECT_TRUE(call->error().isNull()) << call->error().code();
            const auto feedbacks = call->result<std::optional<QList<VUKWReviewFeedback>>>();
            ASSERT_TRUE(feedbacks);
            EXPECT_EQ(feedbacks->size(), 2);
        }
        facade->invalidate();
        resetService();
    }
}

} // namespace
