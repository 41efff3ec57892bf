#include "VUKSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "quorvik.app.instance")

const QString LockName = QStringLiteral("instance.lock");
const QString SocketName = QStringLiteral("activate");
// What a second start asks, and what the running program answers: its
// window is in front, or it runs without showing one. A request is one
// short line; anything else is dropped.
const QByteArray ActivateRequest = "activate\n";
const QByteArray ShownAnswer = "shown\n";
const QByteArray RunningAnswer = "running\n";
constexpr qint64 RequestLimit = 64;

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

VUKSingleInstance::VUKSingleInstance(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    if (m_folder.isEmpty()) {
        m_problem = QStringLiteral("there is no private folder for the lock");
        return;
    }
    const QString lockPath = QDir(m_folder).filePath(LockName);
    m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0) {
        m_problem = QStringLiteral("%1 cannot be opened: %2").arg(lockPath, systemReason());
        return;
    }
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            m_standing = Standing::Second;
        } else {
            m_problem = QStringLiteral("%1 cannot be locked: %2").arg(lockPath, systemReason());
        }
        ::close(m_lock);
        m_lock = -1;
        return;
    }
    m_standing = Standing::First;
    // The lock is held: a socket left at the path is a crashed program's.
    const QString socketPath = QDir(m_folder).filePath(SocketName);
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        // Still the only program: a second start then says it is running
        // without bringing the window to the front.
        qCWarning(lcInstance).noquote() << "A second start cannot reach this program:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &VUKSingleInstance::acceptRequests);
}

VUKSingleInstance::~VUKSingleInstance()
{
    if (m_server)
        m_server->close();
    // The lock goes last: until here no other start runs.
    if (m_lock >= 0)
        ::close(m_lock);
}

void VUKSingleInstance::acceptRequests()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const QPointer<QLocalSocket> alive(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, alive] {
            if (!alive)
                return;
            if (!alive->canReadLine()) {
                if (alive->bytesAvailable() > RequestLimit)
                    alive->abort();
                return;
            }
            const QByteArray request = alive->readLine(RequestLimit + 1);
            if (request == ActivateRequest) {
                const bool shown = m_activate && m_activate();
                if (alive)
                    alive->write(shown ? ShownAnswer : RunningAnswer);
            }
            if (alive)
                alive->disconnectFromServer();
        });
    }
}

bool VUKSingleInstance::activateRunningProgram(int timeoutMs) const
{
    if (m_standing != Standing::Second)
        return false;
    QLocalSocket socket;
    socket.connectToServer(QDir(m_folder).filePath(SocketName));
    if (!socket.waitForConnected(timeoutMs)) {
        qCWarning(lcInstance).noquote() << "The running program cannot be reached:" << socket.errorString();
        return false;
    }
    socket.write(ActivateRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() <= RequestLimit && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    // The answer may come together with the end of the connection.
    answer += socket.readAll();
    return answer == ShownAnswer;
}
