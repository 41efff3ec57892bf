#pragma once

#include <QByteArray>
#include <QString>

#include <csignal>
#include <sys/resource.h>

// Files for tests: what a file holds, writing one (its folders made), and
// forcing writes to fail for real.
namespace VUKTestFiles {

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray contentsOf(const QString &path);

// Writes `contents` to `path`, making the folders on the way; a failure fails
// the running test (and answers false).
bool writeFile(const QString &path, const QByteArray &contents);

// The names of the entries of `folder` (files, links and folders, hidden ones
// included), sorted.
QStringList entriesOf(const QString &folder);

// While it lives, no file of the process may grow past `bytes`: a write that
// reaches the limit takes the bytes below it (a short count) and the next one
// fails with EFBIG, as a disk that fills up does with ENOSPC (the signal the
// kernel would send is ignored meanwhile). The limit is the whole process's:
// the test's own threads meet it too until it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    struct sigaction m_savedSignal { };
};

// While it lives, the folder may be read but nothing in it made, renamed or
// removed (mode 0500), for this thread even when it runs as root: the
// thread's power to pass over file permissions is set aside meanwhile. Both
// the mode and that power come back when it goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QString m_folder;
    unsigned m_mode = 0;
    bool m_overrideSetAside = false;
};

} // namespace VUKTestFiles
