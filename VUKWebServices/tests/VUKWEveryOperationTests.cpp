// The inventory of both services' message types and operations
// (adb_inventory.txt, check_adb_inventory.py) against the descriptor files,
// and every operation of both services, through its wrapper, against the
// local test service: each request made with a value in every field must be
// answered, and every request the service captured must match the inventory
// in element names, order and namespaces.
#include "VUKAdbRoundTrip.h"
#include "VUKSoapLogEntry.h"
#include "VUKTestPaths.h"
#include "VUKWServiceTest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <string>

namespace {

struct CheckerResult {
    int exitCode = -1;
    QString output;
};

const QString kSources = VUKTestPaths::source(QStringLiteral("VUKWebServices/"));

// Runs check_adb_inventory.py against the inventory with `arguments`.
CheckerResult checkAgainstInventory(const QStringList &arguments)
{
    QProcess checker;
    checker.start(VUK_PYTHON3_EXECUTABLE,
        QStringList{kSources + "tests/check_adb_inventory.py", kSources + "tests/adb_inventory.txt"} + arguments);
    if (!checker.waitForFinished(60'000))
        return {-1, "the checker did not finish"};
    return {checker.exitCode(), QString::fromUtf8(checker.readAllStandardOutput() + checker.readAllStandardError())};
}

// The checker's account of `requests` as the test service reports them.
CheckerResult checkRequests(const QJsonArray &requests)
{
    QTemporaryFile file;
    if (!file.open())
        return {-1, "no temporary file"};
    file.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    file.close();
    return checkAgainstInventory({"requests", file.fileName()});
}

// The captured request whose body holds `element`.
QJsonObject requestHolding(const QJsonArray &requests, const QString &element, const QString &path)
{
    for (const QJsonValue &request : requests) {
        if (request["path"].toString() == path && request["body"].toString().contains("<n:" + element + " "))
            return request.toObject();
    }
    return {};
}

QJsonObject withBody(QJsonObject request, const QRegularExpression &pattern, const QString &replacement)
{
    request["body"] = request["body"].toString().replace(pattern, replacement);
    return request;
}

using VUKWEveryOperationTest = VUKWServiceTest;

TEST_F(VUKWEveryOperationTest, EveryOperationOfBothServicesIsAnsweredAndItsRequestMatchesTheInventory)
{
    startService();
    int keying = 0;
    int statistics = 0;
    for (const VUKAdbOperationCase &operation : VUKAdbOperationCases()) {
        const std::string name(operation.operation);
        SCOPED_TRACE(std::string(operation.service) + " " + name);
        const bool isKeying = operation.service == "OstrelWebService";
        Stub stub = isKeying ? keyingStub(name.c_str()) : statisticsStub(name.c_str());
        EXPECT_TRUE(operation.call(stub.get(), env.get()));
        ++(isKeying ? keying : statistics);
    }
    EXPECT_EQ(keying, 37);
    EXPECT_EQ(statistics, 45);
    for (const VUKSoapLogEntry &entry : logged())
        ADD_FAILURE() << entry.file << ": " << entry.message;

    // The checker is no formality: after the captured requests come three
    // spoilt copies, with a required element missing, the request element in
    // the wrong namespace and the wrong SOAP action; those three, and only
    // they, are found wrong.
    QJsonArray requests = service->requests();
    ASSERT_EQ(requests.size(), 37 + 45);
    const QJsonObject topUsers
        = requestHolding(requests, "GetTopUsers", "/ostrelstatswebservice/ostrelstatswebservice.asmx");
    const QJsonObject logEvent = requestHolding(requests, "LogEvent", "/ostrelwebservice/ostrelwebservice.asmx");
    ASSERT_FALSE(topUsers.isEmpty());
    ASSERT_FALSE(logEvent.isEmpty());
    requests.append(withBody(topUsers, QRegularExpression("<n:count>[^<]*</n:count>"), ""));
    requests.append(withBody(
        logEvent, QRegularExpression("http://localhost/OstrelStatsService/"), "http://localhost/OstrelWebService"));
    QJsonObject wrongAction = topUsers;
    QJsonArray headers;
    for (const QJsonValue &header : topUsers["headers"].toArray()) {
        QJsonArray pair = header.toArray();
        if (pair[0].toString().compare("Content-Type", Qt::CaseInsensitive) == 0)
            pair[1] = pair[1].toString().replace("GetTopUsers", "GetUserList");
        headers.append(pair);
    }
    wrongAction["headers"] = headers;
    requests.append(wrongAction);

    const CheckerResult result = checkRequests(requests);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.toStdString(),
        "request 82 GetTopUsers: lacks count before its end\n"
        "request 83: {http://localhost/OstrelWebService}LogEvent is the request of no operation of K\n"
        "request 84 GetTopUsers: sent with the action 'http://localhost/OstrelStatsService/GetUserList', expected "
        "'http://localhost/OstrelStatsService/GetTopUsers'\n");
}

// The descriptor files describe exactly the types, fields and operations of
// the inventory, which is written down apart from them.
TEST(VUKAdbInventoryTest, TheDescriptorFilesDescribeTheInventory)
{
    const CheckerResult result = checkAgainstInventory(
        {"descriptors", kSources + "Sources/WebServices/OstrelWebService/ADB/OstrelWebService.adbtypes",
            kSources + "Sources/WebServices/OstrelStatsWebService/ADB/OstrelStatsWebService.adbtypes"});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

} // namespace
