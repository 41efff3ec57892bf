// The keying facade's six JSON calls against the local test service, which
// checks every request exactly (method, query, headers, body): one table of
// what each call sends and makes of the service's reply, every row of the
// calls' failure table (a call that cannot be made, no request, no task, 401,
// a transport failure, cancellation before and while the request is out, a
// reply that cannot be read), bad replies (no JSON, the wrong top level, a
// body over the cap, 500, 401, a redirect), the threads completions run on,
// and invalidation.
#include "VUKWAXIS2HTTPTransportSession.h"
#include "VUKWClientTest.h"
#include "VUKWCocoaError.h"
#include "VUKWFetchReviewFeedbacksOperation.h"
#include "VUKWJSONCallTest.h"
#include "VUKWServiceOperationDelegate.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrlQuery>

#include <functional>

namespace {

namespace Completions = VUKWJSONCompletions;
using Recorder = VUKWJSONCallRecorder;
using RecorderPtr = VUKWJSONCallRecorderPtr;
using Facade = VUKWOstrelWebServiceImpl;

// The product is computed in int, where 100,000,000 still fits; a product above 2,147,483,647
// would overflow before it is widened to qint64.
constexpr qint64 k100MB = 100 * 1000 * 1000;

// Domain and code are compared separately because a code has a meaning only within its domain.
// Both checks are EXPECTs, so a mismatch in one still shows the other and the caller goes on.
void expectError(const VUKError &error, const QString &domain, std::int64_t code)
{
    EXPECT_EQ(error.domain(), domain);
    EXPECT_EQ(error.code(), code) << error.localizedDescription().toStdString();
}

// Errors of this domain must also carry no userInfo. The recorder is read without waiting, so the
// call must have completed before this is used.
void expectServiceError(const Recorder &call, std::int64_t code)
{
    expectError(call.error(), VUKWebServicesErrorDomain, code);
    EXPECT_TRUE(call.error().userInfo().isEmpty());
}

// Unlike expectServiceError, this leaves userInfo unchecked: only domain and code count for an
// error of the transport's domain.
void expectURLError(const Recorder &call, std::int64_t code)
{
    expectError(call.error(), kVUKWURLErrorDomain, code);
}

void expectNoError(const Recorder &call)
{
    EXPECT_TRUE(call.error().isNull()) << call.error().domain().toStdString() << " " << call.error().code();
}

// Builds the script for a fixed reply. raw(404, "NotFound") gives status 404, that body and an
// empty headers object. The body is text, so a row that needs bytes which are not UTF-8 writes its
// object out by hand with "bodyBase64".
QJsonObject raw(int status, const QString &body, QJsonObject headers = {})
{
    return {{"behaviour", "raw"}, {"status", status}, {"body", body}, {"headers", headers}};
}

// The first canned feedback of the test service.
VUKWReviewFeedback parishFeedback()
{
    // Only the two batch ids are set, the same 4711 and 9001 that listCases() expects in the first
    // record. The other members keep their defaults, so such a value seen in a reply cannot have
    // come from here.
    VUKWReviewFeedback feedback;
    feedback.setKeyerBatchId(4711);
    feedback.setReviewerBatchId(9001);
    return feedback;
}

// One row of the table that EveryCallSendsItsRequestAndReadsItsReply runs: `start` makes the call,
// and `check` sees the recorder once the call has completed. Rows are filled by position, so the
// order of the members matters; `signedIn` comes last with a default, and only rows without a user
// append false.
struct JSONCase {
    const char *fault; // what is wrong when the row fails
    // nullptr in the rows that send nothing. The test reads it only when the row has a script or
    // expects at least one request, so a row with nullptr must have neither.
    const char *call; // the call's name at the service, for a script
    QJsonObject script; // the behaviour answering it; none: the canned reply
    int requests; // how many requests reach the service
    std::function<void(Facade &, RecorderPtr)> start;
    std::function<void(const Recorder &)> check;
    bool signedIn = true;
};

// The reply to this call is a plain text address, not JSON, so the bad rows vary the text itself:
// relative, a script, plain http, broken UTF-8, empty. The 404 row fails in the same way as the
// rows answered 200, through its body.
QList<JSONCase> formCases()
{
    const auto fetch
        = [](Facade &f, RecorderPtr r) { f.fetchAuthorizationFormURLWithCompletion(Completions::form(r)); };
    // Both halves matter: a refused address must give the error and must not be handed out as a
    // form beside it.
    const auto unreadable = [](const Recorder &call) {
        EXPECT_FALSE(call.result<std::optional<VUKWAuthorizationForm>>());
        expectURLError(call, VUKWURLError::BadServerResponse);
    };
    return {
        {"the form's address comes with the fresh state sent for it", "oauthurl", {}, 1, fetch,
            [](const Recorder &call) {
                expectNoError(call);
                const auto form = call.result<std::optional<VUKWAuthorizationForm>>();
                // An ASSERT leaves only this lambda. It keeps the lines below from dereferencing
                // an empty optional, while the test's own checks after `check` still run for the
                // row.
                ASSERT_TRUE(form);
                EXPECT_EQ(form->url().path(), "/oauth/authorize");
                // The pattern is anchored at both ends, so eight or ten letters, a digit or a
                // capital all fail.
                EXPECT_TRUE(QRegularExpression("^[a-z]{9}$").match(form->state()).hasMatch());
                // Ties the two sources together: the state kept in the form must be the one in the
                // query of the address that came back, or a later redirect could not be matched to
                // this request.
                EXPECT_EQ(QUrlQuery(form->url()).queryItemValue("state"), form->state()) << "the state sent";
                EXPECT_TRUE(form->acceptsRedirect(QUrl("https://a.example.org/login?code=c&state=" + form->state())));
                // The two redirects differ in their state alone. "forgedxyz" is itself nine small
                // letters, so a check of the shape only would let it through; the value has to be
                // compared.
                EXPECT_FALSE(form->acceptsRedirect(QUrl("https://a.example.org/login?code=c&state=forgedxyz")));
                EXPECT_NE(call.thread(), std::this_thread::get_id());
            },
            false},
        {"a relative address (a 404 page's text) is no address", "oauthurl", raw(404, "NotFound"), 1, fetch,
            unreadable},
        {"a script address is no address", "oauthurl", raw(200, "javascript:alert(1)"), 1, fetch, unreadable},
        {"a plain http address of another computer is no address", "oauthurl",
            raw(200, "http://login.example.org/form"), 1, fetch, unreadable},
        {"text that is not UTF-8 is no address", "oauthurl",
            {{"behaviour", "raw"}, {"status", 200},
                {"bodyBase64", QString::fromLatin1(QByteArray("https://login.example.org/\xff").toBase64())}},
            1, fetch, unreadable},
        {"no body is no address", "oauthurl", raw(200, ""), 1, fetch, unreadable},
    };
}

// These rows go from a code to a credential. A reply counts only if it is an object with "OK", a
// text login and a token that is not empty; each bad row breaks one of these and must end in the
// same error.
QList<JSONCase> credentialCases()
{
    const auto exchange = [](const QString &code) {
        // The code is captured by value. The parameter refers to a temporary QString made from the
        // literal, which is gone long before the test runs the returned call.
        return [code](Facade &f, RecorderPtr r) {
            f.fetchUserCredentialUsingAuthorizationCode(code, Completions::credential(r));
        };
    };
    // Also the expected end of the row with a quote, a backslash and a control character: that
    // code is not "test-code", so it earns no credential. The row is there for how the code
    // travels, not for the result.
    const auto unreadable = [](const Recorder &call) {
        EXPECT_FALSE(call.result<std::optional<VUKURLCredential>>());
        expectURLError(call, VUKWURLError::BadServerResponse);
    };
    return {
        {"a known code gives the login and token, kept for the session only", "exchangeocode", {}, 1,
            exchange("test-code"),
            [](const Recorder &call) {
                expectNoError(call);
                // Compares the whole credential at once, persistence included. An empty optional
                // is simply unequal to the value, so no ASSERT is needed before it.
                EXPECT_EQ(call.result<std::optional<VUKURLCredential>>(),
                    VUKURLCredential("tester", "test-token", VUKURLCredential::Persistence::None));
            },
            false},
        {"a code the service refuses is an unreadable answer", "exchangeocode", {}, 1, exchange("wrong-code"),
            unreadable},
        {"a code with characters JSON escapes travels as compact JSON", "exchangeocode", {}, 1,
            exchange(QStringLiteral("a\"b\\c/é\u0001")), unreadable},
        {"\"OK\" with an empty token is an unreadable answer", "exchangeocode",
            raw(200, R"({"code":"OK","login":"tester","token":""})"), 1, exchange("test-code"), unreadable},
        {"a login that is a number is an unreadable answer", "exchangeocode",
            raw(200, R"({"code":"OK","login":7,"token":"t"})"), 1, exchange("test-code"), unreadable},
        {"an answer that is a list is unreadable", "exchangeocode", raw(200, R"(["OK"])"), 1, exchange("test-code"),
            unreadable},
        {"an empty code cannot be made: at once, on the calling thread, nothing sent", nullptr, {}, 0, exchange(""),
            [](const Recorder &call) {
                // The row runs signed in, so the refusal comes from the empty code and not from a
                // missing user.
                expectError(call.error(), kVUKWCocoaErrorDomain, VUKWCocoaErrorFeatureUnsupported);
                EXPECT_EQ(call.thread(), std::this_thread::get_id());
            }},
    };
}

// Sign-out is the one call here whose result is a plain QUrl and not an optional, so "no address"
// shows as an empty QUrl. The test also compares the Authorization header of these rows with the
// token, or with nothing where nobody is signed in.
QList<JSONCase> logoutCases()
{
    const auto logout = [](Facade &f, RecorderPtr r) { f.logoutUserWithCompletion(Completions::logout(r)); };
    return {
        {"sign-out without a body gives neither address nor error", "logout", {}, 1, logout,
            [](const Recorder &call) {
                expectNoError(call);
                EXPECT_TRUE(call.result<QUrl>().isEmpty());
            }},
        {"sign-out with nobody signed in still signs out, without a token", "logout", {}, 1, logout,
            [](const Recorder &call) { expectNoError(call); }, false},
        {"sign-out names whoever was signed in when it was asked, though the credential is forgotten at once", "logout",
            {}, 1,
            [](Facade &f, RecorderPtr r) {
                // The order is the point of this row: the credential is cleared right after the
                // call is started. As `signedIn` stays true, the test still expects the token in
                // the header, so it must be taken when sign-out is asked for and not later, when
                // the request is built.
                f.logoutUserWithCompletion(Completions::logout(r));
                f.setUserName(QString(), QString());
            },
            [](const Recorder &call) { expectNoError(call); }},
        {"sign-out may name an address to visit", "logout", raw(200, "https://keying.quorvik.org/signed-out"), 1,
            logout,
            [](const Recorder &call) {
                expectNoError(call);
                EXPECT_EQ(call.result<QUrl>(), QUrl("https://keying.quorvik.org/signed-out"));
            }},
        {"a body that is no address is an unreadable answer", "logout", raw(200, "Signed out."), 1, logout,
            [](const Recorder &call) {
                // The URL is empty here just as after a reply without a body; only the error tells
                // a caller the two apart.
                EXPECT_TRUE(call.result<QUrl>().isEmpty());
                expectURLError(call, VUKWURLError::BadServerResponse);
            }},
    };
}

// Several rows share one check, so that different ways of delivering the same two records (gzip,
// small pieces, a 500 status, stray elements between them) must all give the same list.
QList<JSONCase> listCases()
{
    using Feedbacks = std::optional<QList<VUKWReviewFeedback>>;
    const auto list = [](Facade &f, RecorderPtr r) { f.getReviewFeedbackListWithCompletion(Completions::list(r)); };
    // A refused reply gives no list at all, which is different from the empty list that "[]"
    // gives. A caller can thus tell "nothing to show" from "could not be read".
    const auto unreadable = [](const Recorder &call) {
        EXPECT_FALSE(call.result<Feedbacks>());
        expectURLError(call, VUKWURLError::BadServerResponse);
    };
    const auto twoRecords = [](const Recorder &call) {
        expectNoError(call);
        const Feedbacks feedbacks = call.result<Feedbacks>();
        ASSERT_TRUE(feedbacks);
        ASSERT_EQ(feedbacks->size(), 2);
        EXPECT_EQ(feedbacks->at(0).keyerBatchId(), 4711u);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold: read through one, it would
        // become 9007199254740992. The check fails if the id passes through floating point
        // anywhere on its way.
        EXPECT_EQ(feedbacks->at(1).keyerBatchId(), 9007199254740993u);
    };
    // Serves both the reply that announces its length and the one that is only streamed. The
    // records read before the cut must not be handed out as a partial list.
    const auto overTheCap = [](const Recorder &call) {
        EXPECT_FALSE(call.result<Feedbacks>());
        expectURLError(call, VUKWURLError::DataLengthExceedsMaximum);
    };
    return {
        {"the list is read in order with every kind of member", "korzel/feedback", {}, 1, list,
            [](const Recorder &call) {
                expectNoError(call);
                const Feedbacks feedbacks = call.result<Feedbacks>();
                ASSERT_TRUE(feedbacks);
                // Must be an ASSERT: at(0) and at(1) below need both records to be there.
                ASSERT_EQ(feedbacks->size(), 2);
                const VUKWReviewFeedback &parish = feedbacks->at(0);
                EXPECT_EQ(parish.projectName(), "Parish registers");
                EXPECT_EQ(parish.imageSetName(), "Parish 4711");
                EXPECT_EQ(parish.imageCount(), 3u);
                // The difficulty is a QVariant because it need not be whole: 2 is expected here
                // and 3.5 in the second record.
                EXPECT_EQ(parish.difficulty(), QVariant(qlonglong(2)));
                EXPECT_EQ(parish.language(), "en");
                EXPECT_EQ(parish.reviewerBatchId(), 9001u);
                // QDateTime compares the moment in time, so a submit date read as local time would
                // fail on a machine whose zone is not UTC.
                EXPECT_EQ(parish.submitDate(), QDateTime(QDate(2015, 3, 1), QTime(10, 20, 30), QTimeZone::utc()));
                EXPECT_FALSE(parish.hasDetails());
                // A member of the reply that the record has no field for is kept here under its
                // own name. Exactly one is expected, so a known member that leaked into this
                // object would fail the check as well.
                EXPECT_EQ(parish.undefinedJSONData(), QJsonObject({{"reviewerNote", "kept as it is"}}));
                const VUKWReviewFeedback &census = feedbacks->at(1);
                EXPECT_EQ(census.keyerBatchId(), 9007199254740993u);
                EXPECT_EQ(census.difficulty(), QVariant(3.5));
                EXPECT_EQ(census.submitDate(), QDateTime(QDate(2016, 7, 15), QTime(21, 59, 59), QTimeZone::utc()));
                EXPECT_NE(call.thread(), std::this_thread::get_id());
            }},
        {"with nobody signed in no request is made: BadRequest, off the calling thread", nullptr, {}, 0, list,
            [](const Recorder &call) {
                EXPECT_FALSE(call.result<Feedbacks>());
                // Without a user the call fails with an error of the service's domain and
                // completes on another thread, whereas an empty sign-in code is refused on the
                // calling thread before anything is started.
                expectServiceError(call, VUKWebServicesErrorBadRequest);
                EXPECT_NE(call.thread(), std::this_thread::get_id());
            },
            false},
        {"an empty array is an empty list", "korzel/feedback", raw(200, "[]"), 1, list,
            [](const Recorder &call) {
                expectNoError(call);
                // The list must be present before it is looked into: an empty optional here would
                // mean that "[]" was taken for an unreadable reply.
                ASSERT_TRUE(call.result<Feedbacks>());
                EXPECT_TRUE(call.result<Feedbacks>()->isEmpty());
            }},
        {"elements that are no objects are skipped", "korzel/feedback",
            raw(200, R"([{"keyerBatchInstanceId":4711},2,"x",{"keyerBatchInstanceId":9007199254740993}])"), 1, list,
            twoRecords},
        {"an object is no list", "korzel/feedback", raw(200, R"({"keyerBatchInstanceId":1})"), 1, list, unreadable},
        {"a body that is no JSON is unreadable", "korzel/feedback", raw(200, "<html>Maintenance</html>"), 1, list,
            unreadable},
        {"an empty body is unreadable", "korzel/feedback", raw(200, ""), 1, list, unreadable},
        {"a 401 is Unauthorized whatever the body", "korzel/feedback", raw(401, "[]"), 1, list,
            [](const Recorder &call) {
                EXPECT_FALSE(call.result<Feedbacks>());
                // The body "[]" is the one that gives an empty list with status 200, so the status
                // must win over a readable body. The row answered 500 shows that this does not
                // hold for every failing status: there the array is still read.
                expectServiceError(call, VUKWebServicesErrorUnauthorized);
            }},
        {"a 401 without a body is Unauthorized", "korzel/feedback", {{"behaviour", "unauthorized-empty"}}, 1, list,
            [](const Recorder &call) { expectServiceError(call, VUKWebServicesErrorUnauthorized); }},
        {"a 500 whose body is an array still gives the list", "korzel/feedback",
            raw(500, R"([{"keyerBatchInstanceId":4711},{"keyerBatchInstanceId":9007199254740993}])"), 1, list,
            twoRecords},
        {"a redirect is not followed: its empty body is unreadable", "korzel/feedback",
            raw(302, "", {{"Location", "https://elsewhere.example.org/api/korzel/feedback"}}), 1, list, unreadable},
        {"a reply in many small pieces is read whole, in order", "korzel/feedback",
            {{"behaviour", "trickle"}, {"pieces", 25}, {"milliseconds", 2}}, 1, list, twoRecords},
        {"a gzip reply is decoded", "korzel/feedback", {{"behaviour", "gzip"}}, 1, list, twoRecords},
        {"a reply announcing 100 MB is refused at the cap", "korzel/feedback",
            {{"behaviour", "oversized-declared"}, {"bytes", k100MB}}, 1, list, overTheCap},
        {"a streamed reply of 100 MB is cut at the cap", "korzel/feedback",
            {{"behaviour", "oversized-streamed"}, {"bytes", k100MB}}, 1, list, overTheCap},
        {"a connection closed without reply is the transport's own error", "korzel/feedback",
            {{"behaviour", "hang-up"}}, 1, list,
            [](const Recorder &call) {
                EXPECT_FALSE(call.result<Feedbacks>());
                expectURLError(call, VUKWURLError::NetworkConnectionLost);
            }},
    };
}

// Details and acceptance both start from parishFeedback(). Details bring back a record; an
// acceptance has no result besides its error, so its rows check nothing else.
QList<JSONCase> detailsAndAcceptCases()
{
    const auto details = [](Facade &f, RecorderPtr r) {
        f.receiveDetailsForReviewFeedback(parishFeedback(), Completions::details(r));
    };
    const auto accept
        = [](Facade &f, RecorderPtr r) { f.acceptReviewFeedback(parishFeedback(), Completions::accept(r)); };
    // Success is narrow: status 200 and no body. The three rows ending here each miss it in one
    // way: 500 without a body, 200 with "OK", and 204 without a body.
    const auto notAccepted = [](const Recorder &call) { expectURLError(call, VUKWURLError::BadServerResponse); };
    return {
        {"details come as a new record with the HTML body", "korzel/feedback/details", {}, 1, details,
            [](const Recorder &call) {
                expectNoError(call);
                const auto feedback = call.result<std::optional<VUKWReviewFeedback>>();
                ASSERT_TRUE(feedback);
                EXPECT_TRUE(feedback->hasDetails());
                EXPECT_TRUE(feedback->HTMLBody().contains("surnames"));
                // The record sent has no project name, so this one can only come from the reply;
                // the result is a record of its own, not the argument with a body added.
                EXPECT_EQ(feedback->projectName(), "Parish registers");
            }},
        {"details answered with an array are unreadable", "korzel/feedback/details", raw(200, "[{}]"), 1, details,
            [](const Recorder &call) {
                EXPECT_FALSE(call.result<std::optional<VUKWReviewFeedback>>());
                expectURLError(call, VUKWURLError::BadServerResponse);
            }},
        {"details with nobody signed in send nothing", nullptr, {}, 0, details,
            [](const Recorder &call) { expectServiceError(call, VUKWebServicesErrorBadRequest); }, false},
        {"details answered 401 are Unauthorized", "korzel/feedback/details", {{"behaviour", "unauthorized"}}, 1,
            details, [](const Recorder &call) { expectServiceError(call, VUKWebServicesErrorUnauthorized); }},
        {"an acceptance answered 200 without a body succeeds", "korzel/feedback/accept", {}, 1, accept,
            [](const Recorder &call) { expectNoError(call); }},
        {"an acceptance answered 500 failed", "korzel/feedback/accept", raw(500, ""), 1, accept, notAccepted},
        {"an acceptance answered 200 with a body failed", "korzel/feedback/accept", raw(200, "OK"), 1, accept,
            notAccepted},
        {"an acceptance answered 204 failed", "korzel/feedback/accept", raw(204, ""), 1, accept, notAccepted},
        {"an acceptance with nobody signed in sends nothing", nullptr, {}, 0, accept,
            [](const Recorder &call) { expectServiceError(call, VUKWebServicesErrorBadRequest); }, false},
    };
}

// The value of the request header `name` the service received at `index`;
// null when it was not sent.
QString sentHeader(VUKTestService &service, int index, const QString &name)
{
    // Each header is recorded as a pair of name and value, and the first pair that matches is
    // returned. Names are compared without regard to case, as HTTP requires.
    const QJsonArray requests = service.requests();
    // The test checks the number of requests with an EXPECT, which does not stop the row, so this
    // can be reached with too few of them. It then answers as for a header that was not sent.
    if (index >= requests.size())
        return QString();
    for (const QJsonValue &header : requests.at(index).toObject().value("headers").toArray()) {
        if (header.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return header.toArray().at(1).toString();
    }
    return QString();
}

using VUKWJSONOperationTest = VUKWClientTest;

// All rows run in turn against one service and one facade. Each sets its user and script, starts
// the call, waits, checks the reply, then the number of completions and requests, and resets the
// service. A call that never completes ends the whole test; a failed check only marks its row,
// named by SCOPED_TRACE.
TEST_F(VUKWJSONOperationTest, EveryCallSendsItsRequestAndReadsItsReply)
{
    const QList<JSONCase> cases
        = formCases() + credentialCases() + logoutCases() + listCases() + detailsAndAcceptCases();
    for (const JSONCase &row : cases) {
        SCOPED_TRACE(row.fault);
        // Set again for every row, since the facade outlives the rows: some run with nobody signed
        // in, and one sign-out row clears the user itself.
        if (row.signedIn)
            facade->setUserName(kUser, kToken);
        else
            facade->setUserName(QString(), QString());
        if (!row.script.isEmpty()) {
            // A copy, because the row is const and take() removes the member it returns.
            QJsonObject behaviour = row.script;
            script(row.call, behaviour.take("behaviour").toString(), behaviour);
        }
        const RecorderPtr call = Recorder::make();
        row.start(*facade, call);
        ASSERT_TRUE(call->waitForCompletion()) << "the call never completed";
        row.check(*call);
        EXPECT_EQ(call->count(), 1);
        // Has to come before resetService(), after which the requests of this row are gone.
        EXPECT_EQ(service->requests().size(), row.requests);
        // The count is tested first: rows that expect no request may have nullptr as their call.
        if (row.requests > 0 && row.call == QLatin1String("logout")) {
            EXPECT_EQ(sentHeader(*service, 0, "Authorization"), row.signedIn ? QString(kToken) : QString());
        }
        // Gives the next row a count that starts at zero and keeps this row's script away from it.
        resetService();
    }
    EXPECT_EQ(service->requests().size(), 0);
}

// Goes through three settings in turn: two form requests that do reach the service, a facade
// without a host, and one with plain http to another computer. The last two fail differently: the
// first at once on the calling thread as unsupported, the second later on another thread as a bad
// request.
TEST_F(VUKWJSONOperationTest, CallsThatCannotBeMadeOrSentCompleteWithoutARequest)
{
    // Every request for the form draws a new state.
    const RecorderPtr first = Recorder::make();
    const RecorderPtr second = Recorder::make();
    // Both calls are started before either is waited for, so the states must differ even for
    // requests that are under way together.
    facade->fetchAuthorizationFormURLWithCompletion(Completions::form(first));
    facade->fetchAuthorizationFormURLWithCompletion(Completions::form(second));
    ASSERT_TRUE(first->waitForCompletion() && second->waitForCompletion());
    const auto firstForm = first->result<std::optional<VUKWAuthorizationForm>>();
    const auto secondForm = second->result<std::optional<VUKWAuthorizationForm>>();
    ASSERT_TRUE(firstForm && secondForm);
    EXPECT_NE(firstForm->state(), secondForm->state());
    // Clears the two form requests, so that the check at the end of the test counts only what the
    // two bad addresses might have sent.
    resetService();

    // An address without a host: every call completes at once, on the
    // calling thread, with "unsupported".
    Facade hostless{QUrl("ostrelwebservice.asmx")};
    // Signed in, so that the missing host is the only reason left for the calls to fail.
    hostless.setUserName(kUser, kToken);
    const QList<std::function<void(RecorderPtr)>> calls = {
        [&](RecorderPtr r) { hostless.fetchAuthorizationFormURLWithCompletion(Completions::form(r)); },
        [&](RecorderPtr r) { hostless.fetchUserCredentialUsingAuthorizationCode("c", Completions::credential(r)); },
        [&](RecorderPtr r) { hostless.logoutUserWithCompletion(Completions::logout(r)); },
        [&](RecorderPtr r) { hostless.getReviewFeedbackListWithCompletion(Completions::list(r)); },
        [&](RecorderPtr r) { hostless.receiveDetailsForReviewFeedback(parishFeedback(), Completions::details(r)); },
        [&](RecorderPtr r) { hostless.acceptReviewFeedback(parishFeedback(), Completions::accept(r)); },
    };
    for (const auto &call : calls) {
        const RecorderPtr recorder = Recorder::make();
        call(recorder);
        // Read without waiting: the completion must already have run when the call returns. A wait
        // here would also let a later completion pass.
        EXPECT_EQ(recorder->count(), 1) << "completed before the call returned";
        EXPECT_EQ(recorder->thread(), std::this_thread::get_id());
        expectError(recorder->error(), kVUKWCocoaErrorDomain, VUKWCocoaErrorFeatureUnsupported);
    }

    // Plain http to another computer: no request is built, the token stays
    // here. (No connection is tried, so the address needs no server.)
    Facade insecure{QUrl("http://192.0.2.10/ostrelwebservice/ostrelwebservice.asmx")};
    insecure.setUserName(kUser, kToken);
    // The lambdas are wrapped by hand because a braced list in a range-for needs one element type,
    // and every lambda has a type of its own. One call needs the token and the other does not, so
    // the refusal cannot hang on the token alone.
    for (const auto &start : {std::function<void(RecorderPtr)>([&](RecorderPtr r) {
                                  insecure.getReviewFeedbackListWithCompletion(Completions::list(r));
                              }),
             std::function<void(RecorderPtr)>(
                 [&](RecorderPtr r) { insecure.fetchAuthorizationFormURLWithCompletion(Completions::form(r)); })}) {
        const RecorderPtr recorder = Recorder::make();
        start(recorder);
        ASSERT_TRUE(recorder->waitForCompletion());
        expectServiceError(*recorder, VUKWebServicesErrorBadRequest);
        EXPECT_NE(recorder->thread(), std::this_thread::get_id());
    }
    EXPECT_TRUE(service->requests().isEmpty());
}

// A call whose request is out when the facade is invalidated ends with the
// session's cancellation, once; a call made afterwards gets new machinery
// and goes through.
TEST_F(VUKWJSONOperationTest, InvalidatingCancelsACallInFlightAndLaterCallsWork)
{
    // The reply never comes: only the cancellation can end the call.
    script("korzel/feedback", "stall");
    const RecorderPtr slow = Recorder::make();
    facade->getReviewFeedbackListWithCompletion(Completions::list(slow));
    QElapsedTimer waited;
    waited.start();
    // Waits until the request is at the service, for at most 20 seconds. Invalidating earlier
    // could end the call before its request is out, which is a different case with a different
    // error.
    while (service->requests().isEmpty() && waited.elapsed() < 20'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(service->requests().size(), 1);
    facade->invalidate();
    ASSERT_TRUE(slow->waitForCompletion()) << "cancelled, not waiting for a reply";
    // The error is the transport's Cancelled, not the Cocoa UserCancelled that an operation gives
    // when it is cancelled before it starts.
    expectError(slow->error(), kVUKWURLErrorDomain, VUKWURLError::Cancelled);
    EXPECT_NE(slow->thread(), std::this_thread::get_id());
    facade->invalidate(); // again: nothing left to cancel

    const RecorderPtr later = Recorder::make();
    // The service is not reset after the stall, yet this call expects the canned reply: the test
    // relies on a script answering one request only.
    facade->getReviewFeedbackListWithCompletion(Completions::list(later));
    ASSERT_TRUE(later->waitForCompletion());
    expectNoError(*later);
    ASSERT_TRUE(later->result<std::optional<QList<VUKWReviewFeedback>>>());
    EXPECT_EQ(later->result<std::optional<QList<VUKWReviewFeedback>>>()->size(), 2);
    // Checked last, after another call has run its full course, so that a second completion of the
    // cancelled call would have had time to arrive.
    EXPECT_EQ(slow->count(), 1);
}

// The JSON API lives on the keying service's scheme, user, host and port;
// the SOAP address's path, query and fragment are no part of it.
TEST(VUKWJSONAPIAddressTest, KeepsTheServiceOriginAndDropsTheSOAPPath)
{
    // The address has every part a URL can have, so each one is seen to be either kept (scheme,
    // user, password, host, port) or dropped (path, query, fragment).
    const Facade facade{QUrl("https://keyer:pw@keying.example.org:8443/ostrel/ostrelwebservice.asmx?wsdl=1#top")};
    EXPECT_EQ(facade.apiServiceURL(), QUrl("https://keyer:pw@keying.example.org:8443"));
    const Facade plain{QUrl("http://127.0.0.1/ostrelwebservice/ostrelwebservice.asmx")};
    // Without a port in the service's address none is written into the result either.
    EXPECT_EQ(plain.apiServiceURL(), QUrl("http://127.0.0.1"));
}

// The calls go over TLS with the certificate verified: a service whose
// authority the client does not trust is refused before anything is sent.
TEST(VUKWJSONOperationTLSTest, AnUntrustedCertificateIsRefusedATrustedOneServes)
{
    QString failure;
    VUKTestService::Options options;
    options.tls = true;
    const std::unique_ptr<VUKTestService> service = VUKTestService::start(options, &failure);
    ASSERT_TRUE(service) << failure.toStdString();
    Facade facade{QUrl(service->keyingServiceUrl())};
    facade.setUserName(VUKWClientTest::kUser, VUKWClientTest::kToken);

    const RecorderPtr untrusted = Recorder::make();
    facade.getReviewFeedbackListWithCompletion(Completions::list(untrusted));
    ASSERT_TRUE(untrusted->waitForCompletion());
    expectURLError(*untrusted, VUKWURLError::ServerCertificateUntrusted);
    // The certificate is refused during the TLS handshake, before any HTTP is sent, so the token
    // in the request's header has not left the client.
    EXPECT_TRUE(service->requests().isEmpty());

    auto &transport = VUKWAXIS2HTTPTransportSession::sharedSession();
    transport.setTestCertificateAuthorityFile(service->certificateAuthorityFile().toStdString());
    facade.invalidate(); // the next session trusts the test authority
    const RecorderPtr trusted = Recorder::make();
    facade.getReviewFeedbackListWithCompletion(Completions::list(trusted));
    // The result is kept and asserted only after the authority is taken back. The transport
    // session is shared by the whole process, and an ASSERT here would leave the test with the
    // authority still set for the tests after it.
    const bool completed = trusted->waitForCompletion();
    transport.setTestCertificateAuthorityFile(std::nullopt);
    ASSERT_TRUE(completed);
    expectNoError(*trusted);
    EXPECT_EQ(service->requests().size(), 1);
    EXPECT_EQ(service->violations(), QStringList());
}

// The operations alone, with a delegate of the test's own: which error each
// early end gives and on which thread, and that one operation completes once.
class RecordingDelegate : public VUKWServiceOperationDelegate {
public:
    // A usable token by default; a block that needs a missing or malformed one replaces it before
    // the start.
    QString token = VUKWClientTest::kToken;
    // Plain ints are enough: where an operation runs on another thread, the test joins that thread
    // before it reads them.
    int tokenRequests = 0;
    int taskRequests = 0;

    QString operationNeedAccessToken(const VUKWServiceOperation &) override
    {
        ++tokenRequests;
        return token;
    }
    std::shared_ptr<VUKWURLSessionTask> operationDataTaskWithRequest(VUKWServiceOperation &, VUKWURLRequest) override
    {
        // Counts the request and then gives no task, so an operation can come this far but nothing
        // goes out to the network.
        ++taskRequests;
        return nullptr;
    }
};

// Makes an operation that reports into the recorder. The delegate is handed over by address, so it
// must outlive the operation; the blocks below declare it first for that reason. The address is
// never contacted, since the delegate gives no task.
std::shared_ptr<VUKWFetchReviewFeedbacksOperation> listOperation(RecordingDelegate &delegate, RecorderPtr recorder)
{
    auto operation = VUKWFetchReviewFeedbacksOperation::create(QUrl("http://127.0.0.1:9"));
    operation->setDelegate(&delegate);
    operation->setCompletion([recorder](std::optional<QList<VUKWReviewFeedback>> result, const VUKError &error) {
        recorder->record(result, error);
    });
    return operation;
}

// Each block has its own delegate, recorder and operation, so counts start at zero. No block waits
// for a completion: all these ends come within cancel() or start(), on the thread that calls it.
TEST(VUKWServiceOperationTest, EarlyEndsGiveTheirErrorsOnTheirThreadsOnce)
{
    EXPECT_FALSE(VUKWFetchReviewFeedbacksOperation::create(QUrl("/api")));
    EXPECT_FALSE(VUKWFetchReviewFeedbacksOperation::create(QUrl("https://")));

    {
        SCOPED_TRACE("cancelled before it starts: 3072 on the cancelling thread; start then does nothing");
        RecordingDelegate delegate;
        const RecorderPtr recorder = Recorder::make();
        const auto operation = listOperation(delegate, recorder);
        operation->cancel();
        EXPECT_EQ(recorder->count(), 1);
        EXPECT_EQ(recorder->thread(), std::this_thread::get_id());
        expectError(recorder->error(), kVUKWCocoaErrorDomain, VUKWCocoaErrorUserCancelled);
        EXPECT_TRUE(operation->isCancelled() && operation->isFinished() && !operation->isExecuting());
        // Both calls come after the end and must change nothing: no second completion, and the
        // delegate is not asked for a token or a task.
        operation->start();
        operation->cancel();
        EXPECT_EQ(recorder->count(), 1) << "completes once";
        EXPECT_EQ(delegate.tokenRequests + delegate.taskRequests, 0);
    }
    {
        SCOPED_TRACE("no task: NoSuchDataTransport on the thread that starts it");
        RecordingDelegate delegate;
        const RecorderPtr recorder = Recorder::make();
        const auto operation = listOperation(delegate, recorder);
        // The start runs on a thread of its own so that "the starting thread" can be told from the
        // test's. The join makes it safe to read the recorder and the counters right after.
        std::thread([&] { operation->start(); }).join();
        EXPECT_EQ(recorder->count(), 1);
        EXPECT_NE(recorder->thread(), std::this_thread::get_id());
        expectError(recorder->error(), VUKWebServicesErrorDomain, VUKWebServicesErrorNoSuchDataTransport);
        // The token was asked for once and was good, so the operation got past that step and
        // failed only for want of a task.
        EXPECT_EQ(delegate.tokenRequests, 1);
        EXPECT_TRUE(operation->isFinished() && !operation->dataTask());
    }
    {
        SCOPED_TRACE("no token: BadRequest, no task asked for");
        RecordingDelegate delegate;
        delegate.token = QString();
        const RecorderPtr recorder = Recorder::make();
        const auto operation = listOperation(delegate, recorder);
        operation->start();
        expectError(recorder->error(), VUKWebServicesErrorDomain, VUKWebServicesErrorBadRequest);
        EXPECT_EQ(delegate.taskRequests, 0);
    }
    {
        SCOPED_TRACE("a token that would end its header line: BadRequest");
        RecordingDelegate delegate;
        // Put into the Authorization header as it is, this would end the line after "token" and
        // make "X-Injected: 1" a header of its own. It must be refused before a task is asked for.
        delegate.token = "token\r\nX-Injected: 1";
        const RecorderPtr recorder = Recorder::make();
        // The operation is a temporary that this line alone holds on to, so the completion has to
        // come before start() returns.
        listOperation(delegate, recorder)->start();
        expectError(recorder->error(), VUKWebServicesErrorDomain, VUKWebServicesErrorBadRequest);
        EXPECT_EQ(delegate.taskRequests, 0);
    }
}

} // namespace
