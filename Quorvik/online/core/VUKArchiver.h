#pragma once

#include <QString>

#include <memory>

class VUKArchiverDelegate;

// Writes a new zip archive, one file at a time, deflated at the default
// level, reporting to its delegate. Destroying it closes the archive.
// One object is used on one thread.
class VUKArchiver {
public:
    // A writer on a new archive at `path` (an existing file is replaced);
    // null when it cannot be made.
    static std::unique_ptr<VUKArchiver> archiverForPath(const QString &path);
    ~VUKArchiver();
    VUKArchiver(const VUKArchiver &) = delete;
    VUKArchiver &operator=(const VUKArchiver &) = delete;

    // Lent; null for none.
    void setDelegate(VUKArchiverDelegate *delegate) { m_delegate = delegate; }

    // Adds the file at `path` as the entry `name`, dated by the file's
    // modification time. False when no archive is open or the entry could
    // not be written; a stop by the delegate closes the entry as it stands.
    bool addFileToArchiveAtPath(const QString &path, const QString &name);

    // Finishes the archive; false when none was open or finishing failed.
    bool close();

private:
    explicit VUKArchiver(void *handle);
    void reportAddError(int error, const QString &name);

    void *m_zipFile = nullptr;
    VUKArchiverDelegate *m_delegate = nullptr;
};
