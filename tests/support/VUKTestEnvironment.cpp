/*
 * Moves the process's home, XDG and QSettings folders into a new temporary folder as a test
 * starts, and deletes that folder as the test ends. Its path is kept in a file-wide variable, so
 * the static `homePath` answers without the listener object. The environment belongs to the whole
 * process, so tests sharing a process have to run one after another.
 */
#include "VUKTestEnvironment.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QString g_homePath;

void pointAt(const char *variable, const QString &path)
{
    QDir().mkpath(path);
    // Owner only (0700), as the XDG specification demands of the runtime folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(variable, QFile::encodeName(path));
}
} // namespace

// Defined here because the `unique_ptr` member needs the complete QTemporaryDir, which the header
// only declares.
VUKTestEnvironment::VUKTestEnvironment() = default;
VUKTestEnvironment::~VUKTestEnvironment() = default;

QString VUKTestEnvironment::homePath()
{
    return g_homePath;
}

void VUKTestEnvironment::OnTestStart(const testing::TestInfo &)
{
    m_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vuk-test-home-XXXXXX"));
    if (!m_home->isValid()) {
        ADD_FAILURE() << "cannot create a temporary home folder";
        return;
    }
    g_homePath = m_home->path();
    qputenv("HOME", QFile::encodeName(g_homePath));
    pointAt("XDG_CONFIG_HOME", g_homePath + QStringLiteral("/.config"));
    pointAt("XDG_DATA_HOME", g_homePath + QStringLiteral("/.local/share"));
    pointAt("XDG_CACHE_HOME", g_homePath + QStringLiteral("/.cache"));
    pointAt("XDG_RUNTIME_DIR", g_homePath + QStringLiteral("/.run"));
    // QSettings resolves its default folders once per process; move them too.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, g_homePath + QStringLiteral("/.config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, g_homePath + QStringLiteral("/.config"));
}

void VUKTestEnvironment::OnTestEnd(const testing::TestInfo &)
{
    m_home.reset();
    g_homePath.clear();
}
