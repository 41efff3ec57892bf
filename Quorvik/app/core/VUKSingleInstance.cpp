#include "VUKSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "quorvik.app.instance")

const QString LockName = QStringLiteral("instance.lock");
// What a second start asks, and what the running program answers: its
// window is in front, or it runs without showing one. A request is one
// short line; anything else is dropped.
const QByteArray ActivateRequest = "activate\n";
const QByteArray ShownAnswer = "shown\n";
const QByteArray RunningAnswer = "running\n";
constexpr qint64 RequestLimit = 64;
// The lock file's record: the computer's name and the socket's path, a line each.
constexpr qint64 RecordLimit = 4096;

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The whole file, exclusively, held by this open file description: another
// open of the file, in this process or another, cannot have it too. A file
// system without such locks is given the process's own kind, which only
// other processes cannot have too.
bool lockWholeFile(int descriptor)
{
    struct flock range { };
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_OFD_SETLK, &range) == 0)
        return true;
    return errno == EINVAL && ::fcntl(descriptor, F_SETLK, &range) == 0;
}

// "activate-" and a digest of the application folder: one name per folder.
QString socketName(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    return QStringLiteral("activate-")
        + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

VUKSingleInstance::VUKSingleInstance(const QString &dataFolder, const QString &socketFolder, QObject *parent)
    : QObject(parent)
{
    if (dataFolder.isEmpty()) {
        m_problem = QStringLiteral("there is no application folder to lock");
        return;
    }
    lock(QDir(dataFolder).filePath(LockName));
    if (m_standing == Standing::First)
        listen(socketFolder, dataFolder);
    else if (m_standing == Standing::Second)
        findRunningProgram(socketFolder, dataFolder);
}

VUKSingleInstance::~VUKSingleInstance()
{
    if (m_server)
        m_server->close();
    // The lock goes last: until here no other start runs. The file stays, so
    // that a start never locks a file about to be removed.
    if (m_lock >= 0)
        ::close(m_lock);
}

void VUKSingleInstance::lock(const QString &lockPath)
{
    m_lock = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0) {
        m_problem = QStringLiteral("%1 cannot be opened: %2").arg(lockPath, systemReason());
        return;
    }
    if (lockWholeFile(m_lock)) {
        m_standing = Standing::First;
        return;
    }
    if (errno == EAGAIN || errno == EACCES) {
        // Kept open for the running program's record.
        m_standing = Standing::Second;
        return;
    }
    m_problem = QStringLiteral("%1 cannot be locked: %2").arg(lockPath, systemReason());
    ::close(m_lock);
    m_lock = -1;
}

void VUKSingleInstance::listen(const QString &socketFolder, const QString &dataFolder)
{
    QString socketPath;
    if (socketFolder.isEmpty()) {
        qCWarning(lcInstance) << "A second start cannot reach this program: there is no private folder for its socket";
    } else {
        // The lock is held: a socket left at the path is a crashed program's
        // of the same folder.
        socketPath = QDir(socketFolder).filePath(socketName(dataFolder));
        QLocalServer::removeServer(socketPath);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (m_server->listen(socketPath)) {
            connect(m_server, &QLocalServer::newConnection, this, &VUKSingleInstance::acceptRequests);
        } else {
            // Still the only program: a second start then says it is running
            // without bringing the window to the front.
            qCWarning(lcInstance).noquote() << "A second start cannot reach this program:" << m_server->errorString();
            socketPath.clear();
        }
    }
    const QByteArray record = QSysInfo::machineHostName().toUtf8() + '\n' + QFile::encodeName(socketPath) + '\n';
    if (::ftruncate(m_lock, 0) != 0 || ::pwrite(m_lock, record.constData(), record.size(), 0) != record.size())
        qCWarning(lcInstance).noquote() << "A second start cannot find this program's socket:" << systemReason();
}

void VUKSingleInstance::findRunningProgram(const QString &socketFolder, const QString &dataFolder)
{
    QByteArray record(RecordLimit, '\0');
    const ssize_t length = ::pread(m_lock, record.data(), record.size(), 0);
    ::close(m_lock);
    m_lock = -1;
    const QList<QByteArray> lines = record.left(length > 0 ? length : 0).split('\n');
    if (lines.size() < 3) {
        // Nothing written yet: the running program is starting; its socket
        // is looked for where this program's would be.
        if (!socketFolder.isEmpty())
            m_runningSocket = QDir(socketFolder).filePath(socketName(dataFolder));
        return;
    }
    // None when it runs on another computer that shares the folder.
    if (QString::fromUtf8(lines.at(0)) == QSysInfo::machineHostName())
        m_runningSocket = QFile::decodeName(lines.at(1));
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
    if (m_standing != Standing::Second || m_runningSocket.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_runningSocket);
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
