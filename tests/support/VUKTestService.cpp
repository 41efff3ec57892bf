/*
 * Runs a Python script as a child process and talks to it in lines of JSON: commands go to its
 * standard input, answers come from its standard output. `start` waits for a first line announcing
 * the port and hands out the object only if that line is sound. Later requests go through
 * `command`, which writes one line and blocks until one is read, so an answer belongs to its
 * command by order alone. The destructor asks the process to quit before it resorts to force.
 */
#include "VUKTestService.h"
#include "VUKTestPaths.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

constexpr int kStartTimeoutMilliseconds = 60'000;
constexpr int kCommandTimeoutMilliseconds = 60'000;
constexpr int kStopTimeoutMilliseconds = 10'000;

// Has the shape of a refusal by the service, so callers need to check only "ok".
QJsonObject failure(const QString &reason)
{
    return QJsonObject{{"ok", false}, {"error", reason}};
}

} // namespace

std::unique_ptr<VUKTestService> VUKTestService::start(const Options &options, QString *error)
{
    auto service = std::make_unique<VUKTestService>(ConstructionKey());
    // Port 0 lets the system pick a free port, so parallel tests don't collide; the ready line
    // tells which one it was.
    QStringList arguments{VUKTestPaths::source(QStringLiteral("tools/test-service/test_service.py")),
        QStringLiteral("--port"), QStringLiteral("0")};
    if (options.tls) {
        arguments << QStringLiteral("--tls");
        if (!options.certificateHost.isEmpty())
            arguments << QStringLiteral("--certificate-host") << options.certificateHost;
    }
    if (options.demo)
        arguments << QStringLiteral("--demo");
    // The service's diagnostics go to the test's own output.
    service->m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service->m_process.start(QStringLiteral(VUK_PYTHON3_EXECUTABLE), arguments);

    QByteArray line;
    if (!service->m_process.waitForStarted(kStartTimeoutMilliseconds)
        || !service->readLine(line, kStartTimeoutMilliseconds)) {
        if (error)
            *error = QStringLiteral("the test service did not start: %1").arg(service->m_process.errorString());
        // Dropping `service` here runs its destructor, which stops a process that started but
        // never reported.
        return nullptr;
    }
    const QJsonObject ready = QJsonDocument::fromJson(line).object();
    // A line that isn't JSON gives an empty object, so it fails this test too: the event is empty
    // and the port 0.
    if (ready.value("event").toString() != "ready" || ready.value("port").toInt() <= 0) {
        if (error)
            *error = QStringLiteral("the test service said %1").arg(QString::fromUtf8(line));
        return nullptr;
    }
    service->m_port = ready.value("port").toInt();
    service->m_scheme = ready.value("scheme").toString();
    service->m_certificateAuthorityFile = ready.value("ca").toString();
    service->m_demo = ready.value("demo").toObject();
    return service;
}

VUKTestService::~VUKTestService()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Stopping gets harsher step by step: a quit command with the input closed, then `terminate`,
    // then `kill`. Each step waits up to 10 seconds, so a process that ignores them can hold the
    // test for about 30.
    m_process.write("{\"command\": \"quit\"}\n");
    m_process.closeWriteChannel();
    if (m_process.waitForFinished(kStopTimeoutMilliseconds))
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopTimeoutMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished(kStopTimeoutMilliseconds);
    }
}

QString VUKTestService::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port);
}

QString VUKTestService::keyingServiceUrl() const
{
    return baseUrl() + QStringLiteral("/ostrelwebservice/ostrelwebservice.asmx");
}

QString VUKTestService::statisticsServiceUrl() const
{
    return baseUrl() + QStringLiteral("/ostrelstatswebservice/ostrelstatswebservice.asmx");
}

QJsonObject VUKTestService::command(const QJsonObject &command)
{
    if (m_process.state() != QProcess::Running)
        return failure(QStringLiteral("the test service is not running"));
    // Compact JSON has no line breaks of its own, so the added one marks the end of the command.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QByteArray line;
    if (!readLine(line, kCommandTimeoutMilliseconds))
        return failure(QStringLiteral("the test service did not answer"));
    return QJsonDocument::fromJson(line).object();
}

bool VUKTestService::script(const QJsonObject &behaviour)
{
    QJsonObject scripted = behaviour;
    // Inserted last, so it replaces any "command" the caller's object carried.
    scripted.insert("command", "script");
    return command(scripted).value("ok").toBool();
}

bool VUKTestService::setAccounts(const QJsonObject &accounts)
{
    return command(QJsonObject{{"command", "accounts"}, {"accounts", accounts}}).value("ok").toBool();
}

bool VUKTestService::release(const QString &operation)
{
    return command(QJsonObject{{"command", "release"}, {"operation", operation}}).value("ok").toBool();
}

bool VUKTestService::setListening(bool listening)
{
    const QJsonObject answer = command(QJsonObject{{"command", "listening"}, {"listening", listening}});
    // The answer must also report the state asked for; "ok" alone isn't enough.
    return answer.value("ok").toBool() && answer.value("listening").toBool() == listening;
}

QJsonArray VUKTestService::requests()
{
    return command(QJsonObject{{"command", "requests"}}).value("requests").toArray();
}

QStringList VUKTestService::calls()
{
    // Skips the namespace prefixes: from `<s:Body><t:GetItem>` it captures `GetItem`.
    static const QRegularExpression operation(R"(<(?:[\w.-]+:)?Body\b[^>]*>\s*<(?:[\w.-]+:)?([\w.-]+))");
    QStringList names;
    for (const QJsonValue &value : requests()) {
        const QJsonObject request = value.toObject();
        const QString path = request.value("path").toString();
        const bool soap = path.endsWith(QLatin1String(".asmx")) || path.startsWith(QLatin1String("/ws/"));
        // Both must hold: a body that looks like SOAP on another path is still named by method and
        // path, and so is a SOAP path whose body has no element to name.
        if (const QString name = operation.match(request.value("body").toString()).captured(1); soap && !name.isEmpty())
            names.append(name);
        else
            names.append(request.value("method").toString() + QLatin1Char(' ') + path);
    }
    return names;
}

QStringList VUKTestService::violations()
{
    const QJsonObject answer = command(QJsonObject{{"command", "violations"}});
    // A failed command is returned as a violation, so a test that expects an empty list fails
    // instead of passing unchecked.
    if (!answer.value("ok").toBool())
        return {answer.value("error").toString()};
    QStringList violations;
    for (const QJsonValue &violation : answer.value("violations").toArray())
        violations << violation.toString();
    return violations;
}

void VUKTestService::reset()
{
    command(QJsonObject{{"command", "reset"}});
}

bool VUKTestService::readLine(QByteArray &line, int timeoutMilliseconds)
{
    // Looks at what is already buffered first, since waiting for new bytes could time out with a
    // full line at hand. The timeout applies to each wait, so a line arriving in pieces may take
    // longer in total.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(timeoutMilliseconds))
            return false;
    }
    line = m_process.readLine();
    return true;
}
