/*
 * Gives each test a new environment with a captured log, and checks read cases and written
 * requests against what is expected of them. A read case goes from text through parse to its own
 * reader, and then the outcome, the messages it added and the error number are compared. Written
 * requests go to a Python script in a separate process, which reads them from temporary files and
 * answers through its exit code and output.
 */
#include "VUKAdbTest.h"

#include "VUKSoapElement.h"
#include "VUKSoapXmlReader.h"
#include "VUKSoapXmlWriter.h"
#include "VUKTestPaths.h"

#include <QProcess>
#include <QTemporaryFile>

#include <memory>
#include <utility>

void VUKAdbTest::SetUp()
{
    m_env = VUKSoapEnvironment::create(VUKSoapLogLevel::Critical);
    ASSERT_TRUE(m_env);
    env = m_env.get();
    env->log().setCaptureHook([this](const VUKSoapLogEntry &entry) {
        m_messages.push_back(entry.message);
        m_files.push_back(entry.file);
    });
}

std::unique_ptr<VUKSoapElement> VUKAdbTest::parse(const std::string &document)
{
    VUKSoapXmlReader reader;
    std::unique_ptr<VUKSoapElement> root = reader.read(document);
    EXPECT_TRUE(root) << reader.errorMessage() << " in " << document;
    return root;
}

std::string VUKAdbTest::takeText(VUKSoapNode *node)
{
    const std::unique_ptr<VUKSoapNode> owned(node);
    return owned ? VUKSoapXmlWriter::toString(*owned) : std::string("(null)");
}

std::string VUKAdbTest::text(const char *value)
{
    return value ? "'" + std::string(value) + "'" : "unset";
}

std::string VUKAdbTest::requestFaults(const std::vector<ExpectedRequest> &requests)
{
    // A temporary file is deleted with its object, so this list keeps them all until the checker
    // has finished reading.
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    QStringList arguments{VUKTestPaths::source(QStringLiteral("VUKWebServices/tests/check_adb_request.py"))};
    std::string messages;
    for (const ExpectedRequest &request : requests) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            return "no temporary file";
        file->write(request.message.data(), static_cast<qint64>(request.message.size()));
        // Closing flushes the text to disk, where the checker opens it by name.
        file->close();
        QString expected = QString::fromStdString(
            "{\"element\": \"" + request.element + "\", \"content\": " + request.content + "}");
        expected.replace("\"K:", "\"{http://localhost/OstrelWebService}");
        expected.replace("\"S:", "\"{http://localhost/OstrelStatsService/}");
        arguments << file->fileName() << expected;
        messages += file->fileName().toStdString() + ": " + request.message + "\n";
        files.push_back(std::move(file));
    }

    QProcess checker;
    checker.start(VUK_PYTHON3_EXECUTABLE, arguments);
    if (!checker.waitForFinished(60'000))
        return "the checker did not finish";
    if (checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0)
        return {};
    return messages + checker.readAllStandardOutput().toStdString() + checker.readAllStandardError().toStdString();
}

void VUKAdbTest::expectRead(const VUKAdbReadCase &test)
{
    SCOPED_TRACE(test.name);
    const auto root = parse(test.document);
    ASSERT_TRUE(root);
    VUKSoapNode *node = test.fromFirstChild ? root->firstChild() : root.get();
    // Messages from earlier cases of the same test stay in the list, so only those from this index
    // on belong to this case.
    const std::size_t before = m_messages.size();
    const VUKAdbReadOutcome outcome = test.read(env, node, test.letMissingFieldsPass);
    EXPECT_EQ(outcome.succeeded, test.succeeds);
    EXPECT_EQ(outcome.values, test.values);
    EXPECT_EQ(std::vector<std::string>(m_messages.begin() + static_cast<std::ptrdiff_t>(before), m_messages.end()),
        test.logs);
    EXPECT_EQ(env->errorNumber(), 0);
}

void VUKAdbTest::expectReads(std::span<const VUKAdbReadCase> cases)
{
    for (const VUKAdbReadCase &test : cases)
        expectRead(test);
}

void VUKAdbTest::failNextAllocation()
{
    auto failed = std::make_shared<bool>(false);
    // The exchange sets the flag and gives its old value: the first call answers true, later ones
    // false. The flag is shared because the hook outlives this function.
    env->setAllocationFailureHook([failed] { return !std::exchange(*failed, true); });
}
