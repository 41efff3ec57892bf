#include "VUKSingleInstance.h"

#include "VUKBundle.h"
#include "VUKError.h"
#include "VUKKeepAside.h"
#include "VUKPrompts.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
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
// How often a second start tries the lock again while it waits for the
// running program's answer.
constexpr int PollInterval = 100;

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

// Whether two looks at the name saw the same entry as it was: the same file
// (a removed link's number may come back as a fresh file's, of another kind)
// with the same names, owner and permissions.
bool sameEntry(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino && one.st_mode == other.st_mode
        && one.st_nlink == other.st_nlink && one.st_uid == other.st_uid;
}

// A lock file of ours: a plain file of this one name, the user's own. The
// record is written over the whole file, so neither a second name of another
// file nor another user's file is one.
bool isLockFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
}

// A lock file of ours that its owner may open: the fresh file another start
// made may stand where this one found an entry it could not open, and is
// never cleared away. (One of ours without the owner's permission to read
// and write cannot be opened by any start of the user's.)
bool isOpenableLockFile(const struct stat &status)
{
    constexpr mode_t ReadWrite = S_IRUSR | S_IWUSR;
    return isLockFile(status) && (status.st_mode & ReadWrite) == ReadWrite;
}

// Why the entry `status` at `lockPath` is no lock file of ours.
QString whyNoLockFile(const QString &lockPath, const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1 is no plain file").arg(lockPath);
    if (status.st_nlink != 1)
        return QStringLiteral("%1 is a second name of another file").arg(lockPath);
    return QStringLiteral("%1 is another user's file").arg(lockPath);
}

// Whether the name still holds `file`, itself and not a link to it.
bool namesFile(const QByteArray &path, const struct stat &file)
{
    struct stat named { };
    return ::lstat(path.constData(), &named) == 0 && sameEntry(named, file);
}

// The application folder locked while an entry at the lock file's name is
// cleared away, so that starts clear one at a time. flock() holds it per open
// file description and the kernel drops it with the process; a folder on a
// network file system is locked on this computer alone, which is where
// starts at one instant come from.
class ClearingTurn {
public:
    explicit ClearingTurn(const QString &folder)
        : m_descriptor(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int result = -1;
        if (m_descriptor >= 0) {
            while ((result = ::flock(m_descriptor, LOCK_EX)) != 0 && errno == EINTR) { }
        }
        if (result != 0) {
            m_problem = QStringLiteral("the folder cannot be locked to clear it away: %1").arg(systemReason());
            if (m_descriptor >= 0)
                ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~ClearingTurn()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    ClearingTurn(const ClearingTurn &) = delete;
    ClearingTurn &operator=(const ClearingTurn &) = delete;

    // Empty when this start has its turn.
    QString problem() const { return m_problem; }

private:
    int m_descriptor;
    QString m_problem;
};

// "activate-" and a digest of the application folder: one name per folder.
QString socketName(const QString &dataFolder)
{
    const QString folder = QFileInfo(dataFolder).canonicalFilePath();
    return QStringLiteral("activate-")
        + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

VUKSingleInstance::VUKSingleInstance(const QString &dataFolder, const QString &socketFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder), m_socketFolder(socketFolder)
{
    if (dataFolder.isEmpty()) {
        m_problem = QStringLiteral("there is no application folder to lock");
        return;
    }
    m_lockPath = QDir(dataFolder).filePath(LockName);
    const Claim claimed = claim(m_lockPath);
    m_standing = claimed.standing;
    m_problem = claimed.problem;
    if (m_standing == Standing::First) {
        m_lock = claimed.descriptor;
        listen();
    } else if (m_standing == Standing::Second) {
        m_runningSocket = runningSocket(claimed);
    }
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

VUKSingleInstance::Claim VUKSingleInstance::claim(const QString &lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    const QString changing = QStringLiteral("%1 kept changing while it was being locked").arg(lockPath);
    // A round ends the claim or finds the name changed: another start
    // cleared it, or this one did. A few starts at once settle in a few
    // rounds; what is left after these is a folder that keeps changing.
    constexpr int Rounds = 16;
    QString lastProblem = changing;
    for (int round = 0; round < Rounds; ++round) {
        // Not blocking: a named pipe at the name must not hold the start up.
        const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        struct stat found { };
        QString problem;
        if (descriptor < 0) {
            const int reason = errno;
            problem = QStringLiteral("%1 cannot be opened: %2").arg(lockPath, systemReason());
            if (reason == ENOENT)
                return Claim{Standing::Unchecked, -1, false, problem}; // no folder
            // Something is there that cannot be opened (a link, a folder, a
            // socket, another user's file); or nothing is, and either another
            // start cleared it just now or the folder refuses a new file.
            if (::lstat(path.constData(), &found) != 0) {
                if (errno != ENOENT)
                    return Claim{Standing::Unchecked, -1, false, problem};
                lastProblem = problem;
                continue;
            }
        } else {
            if (::fstat(descriptor, &found) != 0) {
                problem = QStringLiteral("%1 cannot be examined: %2").arg(lockPath, systemReason());
                ::close(descriptor);
                return Claim{Standing::Unchecked, -1, false, problem};
            }
            if (S_ISREG(found.st_mode)) {
                // Locked before anything is decided about it: a file another
                // start holds is that start's, whatever it is now.
                if (!lockWholeFile(descriptor)) {
                    if (errno == EAGAIN || errno == EACCES)
                        return Claim{Standing::Second, descriptor, isLockFile(found), QString()};
                    problem = QStringLiteral("%1 cannot be locked: %2").arg(lockPath, systemReason());
                    ::close(descriptor);
                    return Claim{Standing::Unchecked, -1, false, problem};
                }
                if (isLockFile(found)) {
                    // The lock counts only on the file the name holds: another
                    // start may have cleared this one away before it was locked.
                    if (namesFile(path, found))
                        return Claim{Standing::First, descriptor, true, QString()};
                    ::close(descriptor);
                    lastProblem = changing;
                    continue;
                }
            }
            problem = whyNoLockFile(lockPath, found);
        }
        // No lock file of ours, and no start holds it (a plain file is held
        // by this one until it is cleared away).
        QString stays;
        const bool cleared = clearAway(lockPath, found, problem, &stays);
        if (descriptor >= 0)
            ::close(descriptor);
        if (!cleared)
            return Claim{Standing::Unchecked, -1, false, stays};
        lastProblem = changing;
    }
    return Claim{Standing::Unchecked, -1, false, lastProblem};
}

bool VUKSingleInstance::clearAway(
    const QString &lockPath, const struct stat &examined, const QString &found, QString *problem)
{
    // The folder is the user's own: what stands at the lock file's name is
    // not followed, written or deleted (a link goes, its target stays), and
    // the name gets a fresh file.
    const ClearingTurn turn(QFileInfo(lockPath).absolutePath());
    if (!turn.problem().isEmpty()) {
        *problem = QStringLiteral("%1; %2").arg(found, turn.problem());
        return false;
    }
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat standing { };
    if (::lstat(path.constData(), &standing) != 0) {
        if (errno == ENOENT)
            return true; // another start cleared it away just now
        *problem = QStringLiteral("%1; it cannot be examined: %2").arg(found, systemReason());
        return false;
    }
    // Another start cleared it away before this one's turn, or it changed, or
    // it is another start's fresh lock file found where this one could not
    // open what stood before: what stands there now is looked at afresh.
    if (!sameEntry(standing, examined) || isOpenableLockFile(standing))
        return true;
    if (S_ISLNK(standing.st_mode)) {
        if (::unlink(path.constData()) == 0) {
            qCWarning(lcInstance).noquote() << found << "- the link was removed";
            return true;
        }
        *problem = QStringLiteral("%1; the link cannot be removed: %2").arg(found, systemReason());
        return false;
    }
    VUKError error;
    if (const std::optional<QString> kept = VUKKeepAside::keepAside(lockPath, &error)) {
        qCWarning(lcInstance).noquote() << found << "- it was kept aside as" << *kept;
        return true;
    }
    *problem = QStringLiteral("%1; %2 %3").arg(found, error.localizedDescription(), error.localizedFailureReason());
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

void VUKSingleInstance::listen()
{
    QString socketPath;
    if (m_socketFolder.isEmpty()) {
        qCWarning(lcInstance) << "A second start cannot reach this program: there is no private folder for its socket";
    } else {
        // The lock is held: a socket left at the path is a crashed program's
        // of the same folder.
        socketPath = QDir(m_socketFolder).filePath(socketName(m_dataFolder));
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

QString VUKSingleInstance::runningSocket(const Claim &held) const
{
    QByteArray record(RecordLimit, '\0');
    const ssize_t length = held.recordKept ? ::pread(held.descriptor, record.data(), record.size(), 0) : 0;
    ::close(held.descriptor);
    const QList<QByteArray> lines = record.left(length > 0 ? length : 0).split('\n');
    // Nothing written yet (the running program is starting), or no record of
    // ours to read (the file held is being cleared away by a start that will
    // hold a fresh one): the socket is looked for where this program's would be.
    if (lines.size() < 3)
        return m_socketFolder.isEmpty() ? QString() : QDir(m_socketFolder).filePath(socketName(m_dataFolder));
    // None when it runs on another computer that shares the folder.
    if (QString::fromUtf8(lines.at(0)) != QSysInfo::machineHostName())
        return QString();
    return QFile::decodeName(lines.at(1));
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

bool VUKSingleInstance::activateRunningProgram(int timeoutMs)
{
    if (m_standing != Standing::Second)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    bool asked = false;
    QByteArray answer;
    for (;;) {
        // The running program may be ending (it quits, its event loop is
        // over): then its lock comes free instead of an answer.
        const Claim claimed = claim(m_lockPath);
        if (claimed.standing == Standing::First) {
            qCInfo(lcInstance) << "The running program ended while it was asked; this start goes on";
            m_standing = Standing::First;
            m_runningSocket.clear();
            m_lock = claimed.descriptor;
            listen();
            return false;
        }
        if (claimed.standing == Standing::Second) {
            // Its record, written meanwhile, names where to ask.
            const QString running = runningSocket(claimed);
            if (!asked)
                m_runningSocket = running;
        }
        if (!asked && m_runningSocket.isEmpty())
            return false; // on another computer, or without a socket: nothing to ask
        if (deadline.hasExpired()) {
            qCWarning(lcInstance).noquote() << "The running program did not answer:" << socket.errorString();
            return false;
        }
        const int slice = int(std::min<qint64>(PollInterval, deadline.remainingTime()));
        if (!asked) {
            if (socket.state() == QLocalSocket::UnconnectedState)
                socket.connectToServer(m_runningSocket);
            if (socket.waitForConnected(slice)) {
                socket.write(ActivateRequest);
                socket.waitForBytesWritten(slice);
                asked = true;
            } else {
                // Not listening (yet, or any more): asked again next time.
                socket.abort();
                QThread::msleep(slice);
            }
            continue;
        }
        if (socket.state() == QLocalSocket::ConnectedState) {
            socket.waitForReadyRead(slice);
            // The answer may come together with the end of the connection.
            answer += socket.readAll();
            if (answer.endsWith('\n') || answer.size() > RequestLimit)
                return answer == ShownAnswer;
            continue;
        }
        // Hung up without an answer: the program is ending, and its lock
        // comes free in a moment.
        answer += socket.readAll();
        if (answer.endsWith('\n'))
            return answer == ShownAnswer;
        QThread::msleep(slice);
    }
}
