// The environment: error record, levelled log with capture, thread
// environments and allocation failures.
#include "VUKSoapEnvironment.h"
#include "VUKSoapTransportOperations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace {

TEST(VUKSoapEnvironment, RecordsErrorsAndClearsThem)
{
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(env);
    EXPECT_EQ(env->errorNumber(), 0);
    EXPECT_EQ(env->status(), VUKSoapStatus::Success);
    env->fail(VUKSoapErrorCode::InvalidNullParameter);
    // The literal 2, rather than the enumerator, pins the numeric value, so renumbering the error
    // codes makes this test fail.
    EXPECT_EQ(env->errorNumber(), 2);
    EXPECT_EQ(env->status(), VUKSoapStatus::Failure);
    EXPECT_EQ(env->errorMessage(), "Invalid null parameter");
    env->clearError();
    EXPECT_EQ(env->errorNumber(), 0);
    EXPECT_EQ(env->status(), VUKSoapStatus::Success);
}

TEST(VUKSoapEnvironment, AnErrorNumberedOutsideTheEngineKeepsItsOwnMessageUntilReplaced)
{
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(env);
    // The number is negative and lies outside the engine's own codes, yet the status must still
    // become Failure: anything but zero counts as an error.
    env->fail(-1004, "Could not connect to the server.");
    EXPECT_EQ(env->errorNumber(), -1004);
    EXPECT_EQ(env->status(), VUKSoapStatus::Failure);
    EXPECT_EQ(env->errorMessage(), "Could not connect to the server.");
    env->fail(VUKSoapErrorCode::TransportFailed);
    EXPECT_EQ(env->errorMessage(), "The HTTP exchange failed") << "a later engine error speaks for itself";
    // The same number is set twice, first with a message and then bare. The text from the first
    // call must not survive merely because the number matches.
    env->fail(-1001, "The request timed out.");
    env->setErrorNumber(-1001);
    EXPECT_EQ(env->errorMessage(), "Unknown error") << "a bare number has only the engine's table";
    env->fail(-1001, "The request timed out.");
    env->clearError();
    EXPECT_EQ(env->errorMessage(), "No error");
}

TEST(VUKSoapEnvironment, ThreadEnvironmentsShareLogAndTransportButNotErrors)
{
    // The environment is given the address of the table, and the thread environment must return
    // that same address. Both entries can be null because nothing is sent here.
    static const VUKSoapTransportOperations table{nullptr, nullptr};
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    env->setTransportOperations(&table);
    std::vector<std::string> seen;
    env->log().setCaptureHook([&seen](const VUKSoapLogEntry &entry) { seen.push_back(entry.message); });

    auto threadEnv = env->createThreadEnvironment();
    ASSERT_TRUE(threadEnv);
    EXPECT_EQ(threadEnv->transportOperations(), &table);
    EXPECT_EQ(&threadEnv->log(), &env->log());
    // Recording an error on the thread environment must leave the parent at 0. It also adds no log
    // entry: the list checked below holds just the explicit error() line.
    threadEnv->fail(VUKSoapErrorCode::NoMemory);
    EXPECT_EQ(env->errorNumber(), 0);
    threadEnv->log().error("from the thread");
    EXPECT_EQ(seen, std::vector<std::string>{"from the thread"});
}

TEST(VUKSoapLog, WritesOnlyLevelsItAllowsButCapturesAll)
{
    const QString path = QDir::home().filePath("soap-engine.log");
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Error, path.toStdString());
    std::vector<VUKSoapLogEntry> captured;
    env->log().setCaptureHook([&captured](const VUKSoapLogEntry &entry) { captured.push_back(entry); });

    // Holds the line number of the error() call, which must stay directly below. Anything inserted
    // between the two, even a comment, breaks the checks on the line number.
    const int line = __LINE__ + 1;
    env->log().error("kept at error level");
    env->log().debug("captured, not written");
    env->log().critical("kept at critical level");

    // All three entries reach the hook, while the file, opened at Error level, gets two: the debug
    // entry is less severe than Error and is left out.
    ASSERT_EQ(captured.size(), 3u);
    EXPECT_EQ(captured[0].file, "VUKSoapEnvironmentTests.cpp");
    EXPECT_EQ(captured[0].line, line);
    EXPECT_EQ(captured[1].level, VUKSoapLogLevel::Debug);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QString("[error] VUKSoapEnvironmentTests.cpp(%1) kept at error level").arg(line)));
    EXPECT_TRUE(written.contains("[critical]"));
    EXPECT_FALSE(written.contains("captured, not written"));
}

TEST(VUKSoapLog, IsQuietAboveItsLevelWithoutAHook)
{
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    EXPECT_TRUE(env->log().isEnabled(VUKSoapLogLevel::Critical));
    EXPECT_FALSE(env->log().isEnabled(VUKSoapLogLevel::Error));
    // Setting a hook, even one that does nothing, enables every level up to Trace, because the
    // hook is to receive entries that would not be written.
    env->log().setCaptureHook([](const VUKSoapLogEntry &) {});
    EXPECT_TRUE(env->log().isEnabled(VUKSoapLogLevel::Trace));
}

TEST(VUKSoapEnvironment, MapsFailedAllocationsToErrorOne)
{
    auto env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    auto made = env->make<std::string>("ok");
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, "ok");

    int allocations = 0;
    // Returning true makes an allocation fail, here the second one asked about. The thread
    // environment inherits the hook, but creating it must not count as an allocation; otherwise
    // make<int>(1) would already be the second and fail.
    env->setAllocationFailureHook([&allocations] { return ++allocations == 2; });
    auto threadEnv = env->createThreadEnvironment();
    EXPECT_TRUE(threadEnv->make<int>(1));
    EXPECT_FALSE(threadEnv->make<int>(2));
    EXPECT_EQ(threadEnv->errorNumber(), 1);
    EXPECT_EQ(threadEnv->status(), VUKSoapStatus::Failure);
    EXPECT_EQ(env->errorNumber(), 0);
}

} // namespace
