#include "VUKSingleInstance.h"

#include "VUKBundle.h"
#include "VUKError.h"
#include "VUKKeepAside.h"
#include "VUKPrompts.h"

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
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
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

// Whether the name still holds the file open at `descriptor`.
bool namesDescriptor(const QString &path, int descriptor)
{
    struct stat named { };
    struct stat held { };
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(descriptor, &held) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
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
    // Each round either ends or clears an entry away; a later start that
    // clears the same entry at the same moment costs one more round.
    constexpr int Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        const LockEntry entry = openLockEntry(lockPath);
        if (entry.descriptor < 0) {
            if (!entry.unusable) {
                m_problem = entry.problem;
                return;
            }
            if (!clearAway(lockPath, entry.problem))
                return;
            continue;
        }
        m_lock = entry.descriptor;
        if (lockWholeFile(m_lock)) {
            // Another start may have cleared this file away between the open
            // and the lock: the lock counts only on the file the name holds.
            if (!namesDescriptor(lockPath, m_lock)) {
                ::close(m_lock);
                m_lock = -1;
                continue;
            }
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
        return;
    }
    m_problem = QStringLiteral("%1 kept changing while it was being locked").arg(lockPath);
}

VUKSingleInstance::LockEntry VUKSingleInstance::openLockEntry(const QString &lockPath)
{
    LockEntry entry;
    const QByteArray path = QFile::encodeName(lockPath);
    // Not blocking: a named pipe at the name must not hold the start up.
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        const int reason = errno;
        entry.problem = QStringLiteral("%1 cannot be opened: %2").arg(lockPath, systemReason());
        // Something is there that cannot be opened (a link, a folder, a
        // socket, another user's file); nothing there: the folder refuses.
        struct stat status { };
        entry.unusable = reason != ENOENT && ::lstat(path.constData(), &status) == 0;
        return entry;
    }
    struct stat status { };
    if (::fstat(descriptor, &status) != 0) {
        entry.problem = QStringLiteral("%1 cannot be examined: %2").arg(lockPath, systemReason());
        ::close(descriptor);
        return entry;
    }
    // The record is written over the whole file: a file of another name
    // too (a hard link) or no plain file is no lock file of ours.
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1) {
        entry.problem = S_ISREG(status.st_mode) ? QStringLiteral("%1 is a second name of another file").arg(lockPath)
                                                : QStringLiteral("%1 is no plain file").arg(lockPath);
        entry.unusable = true;
        ::close(descriptor);
        return entry;
    }
    entry.descriptor = descriptor;
    return entry;
}

bool VUKSingleInstance::clearAway(const QString &lockPath, const QString &found)
{
    // The folder is the user's own: what stands at the lock file's name is
    // not followed, written or deleted (a link goes, its target stays), and
    // the name gets a fresh file.
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat status { };
    if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (::unlink(path.constData()) == 0 || errno == ENOENT) {
            qCWarning(lcInstance).noquote() << found << "- the link was removed";
            return true;
        }
        m_problem = QStringLiteral("%1; the link cannot be removed: %2").arg(found, systemReason());
        return false;
    }
    VUKError error;
    if (const std::optional<QString> kept = VUKKeepAside::keepAside(lockPath, &error)) {
        qCWarning(lcInstance).noquote() << found << "- it was kept aside as" << *kept;
        return true;
    }
    // Another start may have cleared it away just now.
    if (::lstat(path.constData(), &status) != 0 && errno == ENOENT)
        return true;
    m_problem = QStringLiteral("%1; %2 %3").arg(found, error.localizedDescription(), error.localizedFailureReason());
    return false;
}

void VUKSingleInstance::tellWhenUnchecked(VUKPrompts &prompts) const
{
    if (m_standing != Standing::Unchecked)
        return;
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("uncheckedStartAlert");
    alert.icon = VUKPrompts::Icon::Warning;
    alert.windowTitle = VUKBundle::mainBundle().bundleName();
    alert.text = VUKBundle::text(QStringLiteral("InstanceUnchecked"));
    alert.informativeText
        = VUKBundle::text(QStringLiteral("InstanceUncheckedMessage")) + QStringLiteral("\n\n") + m_problem;
    alert.modality = VUKPrompts::Modality::Application;
    alert.selectableText = true;
    prompts.ask(nullptr, alert);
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
