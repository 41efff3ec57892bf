// The completion of a JSON call runs exactly once, also when a cancellation
// crosses the call's end: 1,000 calls in rounds of ten, each round cancelled
// (by invalidating the facade, the cancellation callers have) after a random
// moment, so that some calls are cancelled while queued, some while their
// request is out and some just as their reply is read. Each must complete
// once, with its list, 3072 or the session's cancellation, and the facade
// must keep working.
#include "VUKWClientTest.h"
#include "VUKWCocoaError.h"
#include "VUKWJSONCallTest.h"
#include "VUKWURLErrorDomain.h"

#include <QElapsedTimer>

#include <map>
#include <random>
#include <vector>

namespace {

using VUKWJSONStressTest = VUKWClientTest;

enum class Outcome { Listed, CancelledBeforeSending, CancelledInFlight, Other };

Outcome outcomeOf(const VUKWJSONCallRecorder &call)
{
    const VUKError error = call.error();
    if (error.isNull())
        return call.result<std::optional<QList<VUKWReviewFeedback>>>() ? Outcome::Listed : Outcome::Other;
    if (error.is(kVUKWCocoaErrorDomain, VUKWCocoaErrorUserCancelled))
        return Outcome::CancelledBeforeSending;
    if (error.is(kVUKWURLErrorDomain, VUKWURLError::Cancelled))
        return Outcome::CancelledInFlight;
    return Outcome::Other;
}

TEST_F(VUKWJSONStressTest, EveryCallCompletesOnceWhateverMomentItIsCancelledAt)
{
    constexpr int kCalls = 1000;
    constexpr int kCallsPerRound = 10;
    std::mt19937 random(29);
    std::uniform_int_distribution<int> pause(0, 4000); // microseconds
    std::vector<VUKWJSONCallRecorderPtr> calls;
    calls.reserve(kCalls);
    QElapsedTimer timer;
    timer.start();
    while (calls.size() < kCalls) {
        for (int i = 0; i < kCallsPerRound; ++i) {
            calls.push_back(VUKWJSONCallRecorder::make());
            facade->getReviewFeedbackListWithCompletion(VUKWJSONCompletions::list(calls.back()));
        }
        const int microseconds = pause(random);
        if (microseconds > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        facade->invalidate();
    }
    std::map<Outcome, int> outcomes;
    for (const VUKWJSONCallRecorderPtr &call : calls) {
        ASSERT_TRUE(call->waitForCompletion(std::chrono::seconds(30)));
        const Outcome outcome = outcomeOf(*call);
        ++outcomes[outcome];
        if (outcome == Outcome::Other)
            ADD_FAILURE() << "a call ended with " << call->error().domain().toStdString() << " " << call->error().code()
                          << ": " << call->error().localizedDescription().toStdString();
    }
    facade.reset(); // waits for everything the facade started
    for (const VUKWJSONCallRecorderPtr &call : calls)
        ASSERT_EQ(call->count(), 1) << "a completion ran twice";
    EXPECT_EQ(
        outcomes[Outcome::Listed] + outcomes[Outcome::CancelledBeforeSending] + outcomes[Outcome::CancelledInFlight],
        kCalls);
    std::printf("%d calls in %lld ms: %d listed, %d cancelled before sending, %d cancelled in flight\n", kCalls,
        static_cast<long long>(timer.elapsed()), outcomes[Outcome::Listed], outcomes[Outcome::CancelledBeforeSending],
        outcomes[Outcome::CancelledInFlight]);

    // A facade made after all this still serves.
    VUKWOstrelWebServiceImpl later{QUrl(service->keyingServiceUrl())};
    later.setUserName(kUser, kToken);
    const VUKWJSONCallRecorderPtr last = VUKWJSONCallRecorder::make();
    later.getReviewFeedbackListWithCompletion(VUKWJSONCompletions::list(last));
    ASSERT_TRUE(last->waitForCompletion());
    EXPECT_EQ(outcomeOf(*last), Outcome::Listed);
}

} // namespace
