/*
 * Reads, writes and lists files for tests, and makes writes fail through the kernel's own limits
 * and permissions. The two guard classes save the state they change in their constructors and put
 * it back in their destructors, so guards of one kind have to end in the reverse order of their
 * making.
 */
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace VUKTestFiles {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const bool written
        = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
    EXPECT_TRUE(written) << path.toStdString() << ": " << file.errorString().toStdString();
    return written;
}

QStringList entriesOf(const QString &folder)
{
    // `System` is needed for links whose target is missing, which QDir otherwise leaves out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // Ignored before the limit drops: the default action of SIGXFSZ ends the process.
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &m_savedSignal), 0);
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved), 0);
    // Only the soft limit is lowered; keeping the hard one lets an unprivileged process raise it
    // again.
    const rlimit limited{bytes, m_saved.rlim_max};
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first, so the signal is still ignored while the low limit holds.
    setrlimit(RLIMIT_FSIZE, &m_saved);
    sigaction(SIGXFSZ, &m_savedSignal, nullptr);
}

namespace {

// The calling thread's power to pass over permissions (root's), taken out of
// or put back into its effective capabilities; whether it was there.
bool setPermissionOverride(bool on)
{
    // Process id 0 means the calling thread; other threads keep their capabilities.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // These capabilities have numbers below 32, so their bits all lie in `data[0]`.
    const __u32 override = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    const bool had = (data[0].effective & override) != 0;
    data[0].effective = on ? (data[0].effective | (data[0].permitted & override)) : (data[0].effective & ~override);
    return syscall(SYS_capset, &header, data) == 0 && had;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(QString folder) : m_folder(std::move(folder))
{
    struct stat status { };
    const QByteArray name = QFile::encodeName(m_folder);
    EXPECT_EQ(stat(name.constData(), &status), 0) << m_folder.toStdString();
    // Drops the file type bits: 040755 is kept as 0755, which `chmod` can take back.
    m_mode = status.st_mode & 07777;
    EXPECT_EQ(chmod(name.constData(), 0500), 0) << m_folder.toStdString();
    m_overrideSetAside = setPermissionOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Raised again only if this object took the power away, so nested guards leave it to the outer
    // one.
    if (m_overrideSetAside)
        setPermissionOverride(true);
    chmod(QFile::encodeName(m_folder).constData(), m_mode);
}

} // namespace VUKTestFiles
