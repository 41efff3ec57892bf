/*
 * Checks who receives a posted notification, in which order and on which thread. Registrations are
 * held per observer address with an optional name and sender; a post runs the matching callbacks
 * before it returns, which is why the tests can read their counters right after it. Registrations
 * may change during a post and from several threads, and a token ties one registration to its own
 * lifetime.
 */
#include "VUKNotificationCenter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
} // namespace

TEST(VUKNotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder)
{
    VUKNotificationCenter center;
    int senderX = 0, senderY = 0;
    QStringList log;
    // The observer's address only identifies the registration for later removal. A null sender
    // matches every sender, and an empty name, as in the third registration, matches every name.
    center.addObserver(&log, kA, nullptr, [&](const VUKNotification &n) { log << QStringLiteral("anyA:") + n.name; });
    center.addObserver(&log, kA, &senderX, [&](const VUKNotification &) { log << QStringLiteral("xA"); });
    center.addObserver(
        &log, QString(), nullptr, [&](const VUKNotification &n) { log << QStringLiteral("all:") + n.name; });
    center.addObserver(&log, kB, nullptr, [&](const VUKNotification &n) {
        log << QStringLiteral("B:") + n.userInfo.value(QStringLiteral("k")).toString();
    });

    center.postNotificationName(kA, &senderX);
    EXPECT_EQ(log, (QStringList{"anyA:A", "xA", "all:A"}));
    log.clear();
    center.postNotificationName(kA, &senderY);
    EXPECT_EQ(log, (QStringList{"anyA:A", "all:A"}));
    log.clear();
    // The callback for all names was registered before the one for B, so it logs first: order
    // follows registration, not how specific the match is.
    center.postNotificationName(kB, nullptr, {{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(log, (QStringList{"all:B", "B:v"}));
}

TEST(VUKNotificationCenterTest, RemovalByObserverAndBySelection)
{
    VUKNotificationCenter center;
    int first = 0, second = 0, sender = 0;
    int calls1 = 0, calls2 = 0, calls3 = 0;
    center.addObserver(&first, kA, nullptr, [&](const VUKNotification &) { ++calls1; });
    center.addObserver(&first, kB, nullptr, [&](const VUKNotification &) { ++calls2; });
    center.addObserver(&second, kA, &sender, [&](const VUKNotification &) { ++calls3; });

    center.removeObserver(&first, kB, nullptr); // only first's B registration
    center.postNotificationName(kA, &sender);
    center.postNotificationName(kB, &sender);
    EXPECT_EQ(calls1, 1);
    EXPECT_EQ(calls2, 0);
    EXPECT_EQ(calls3, 1);

    // The empty name selects every name, but the sender given is not the registered one. The
    // observer stays, and calls3 rises from 1 to 2 with the next post.
    center.removeObserver(&second, QString(), &first); // wrong sender: nothing removed
    center.removeObserver(&first);
    center.postNotificationName(kA, &sender);
    EXPECT_EQ(calls1, 1);
    EXPECT_EQ(calls3, 2);
}

TEST(VUKNotificationCenterTest, ObserverRemovedDuringPostIsSkippedAndMayRegisterOthers)
{
    VUKNotificationCenter center;
    int victim = 0, killer = 0;
    int victimCalls = 0, lateCalls = 0;
    center.addObserver(&killer, kA, nullptr, [&](const VUKNotification &) {
        center.removeObserver(&victim);
        center.addObserver(&killer, kA, nullptr, [&](const VUKNotification &) { ++lateCalls; });
    });
    center.addObserver(&victim, kA, nullptr, [&](const VUKNotification &) { ++victimCalls; });
    // The victim matched when the post began, but its turn comes after the killer has removed it,
    // so removal is checked again before each callback.
    center.postNotificationName(kA, nullptr);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(lateCalls, 0) << "a registration made during a post waits for the next post";
    center.postNotificationName(kA, nullptr);
    // The second post runs the killer again, which adds another late registration. Only the one
    // from the first post counts here, so the result is 1 and not 2.
    EXPECT_EQ(lateCalls, 1);
}

TEST(VUKNotificationCenterTest, DeliversOnThePostingThread)
{
    VUKNotificationCenter center;
    std::thread::id seen;
    center.addObserver(&seen, kA, nullptr, [&](const VUKNotification &) { seen = std::this_thread::get_id(); });
    std::thread::id poster;
    std::thread worker([&] {
        poster = std::this_thread::get_id();
        center.postNotificationName(kA, nullptr);
    });
    worker.join();
    EXPECT_EQ(seen, poster);
}

TEST(VUKNotificationCenterTest, ConcurrentRegistrationAndPosting)
{
    VUKNotificationCenter center;
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    // The vector gets its full size before the threads start, so each thread has an address of its
    // own that never moves.
    std::vector<int> owners(8);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                center.addObserver(&owners[t], kA, nullptr, [&](const VUKNotification &) { ++delivered; });
                center.postNotificationName(kA, nullptr);
                center.removeObserver(&owners[t]);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    // Eight threads post 200 times each with their own observer registered, which guarantees 1600
    // deliveries. Observers of other threads may be registered at the same moment and add to that,
    // so there is no exact number.
    EXPECT_GE(delivered.load(), 8 * 200) << "each post reaches at least its own thread's observer";
    delivered = 0;
    center.postNotificationName(kA, nullptr);
    EXPECT_EQ(delivered.load(), 0) << "every registration was removed";
}

TEST(VUKObserverTokenTest, RemovesItsRegistrationWhenDestroyedOrMoved)
{
    VUKNotificationCenter center;
    int calls = 0;
    {
        VUKObserverToken token(
            kA, nullptr, [&](const VUKNotification &) { ++calls; }, center);
        center.postNotificationName(kA, nullptr);
        // Moving hands the one registration over, so the second post counts once and not twice.
        // The emptied token has nothing to remove, and the third post, after the block, reaches
        // nobody: 1 + 1 + 0 makes 2.
        VUKObserverToken moved = std::move(token);
        center.postNotificationName(kA, nullptr);
    }
    center.postNotificationName(kA, nullptr);
    EXPECT_EQ(calls, 2);
}
