#pragma once

#include "VUKClaims.h"
#include "VUKError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

// Writing a whole file so that a crash or a failed write never leaves it half
// written: the contents go to a temporary file in the same folder, are flushed
// to disk and only then renamed over the file, and the folder is synced so that
// the rename outlasts a power cut. On failure the file at the path is exactly
// as it was (or still absent) and no temporary file is left; only when the
// folder cannot be synced (CommitFailed) are the new contents in place.
//
//     VUKError error;
//     if (!VUKSafeSave::write(path, bytes, &error))
//         report(error); // error.localizedFailureReason() holds the system's reason
//
// It never decides whether a file may be written over: a file that exists but
// cannot be read is kept aside first (VUKKeepAside). A path that is a link is
// written through: the file it leads to is replaced, beside itself. A new file
// gets the permissions the process's umask leaves of rw-rw-rw-; a replaced
// one keeps its own (a writer may change them on the device it is given).
//
// The temporary file is named "<file name>.quorvik-save-XXXXXX" (six letters
// or digits; isTemporaryName) when it is made or only once it is complete,
// just before the rename: a process killed at that moment leaves it beside the
// file. Only a name of that form counts as a leftover, so a file named by
// someone else, like a page "0001.png.page02" beside "0001.png", never does.
// removeLeftovers() removes them, leaving alone those of saves this process
// has in progress. Earlier versions named the temporary file
// "<file name>.XXXXXX", a form any file name may take: those leftovers go only
// where the caller says that no one else names files that way.
class VUKSafeSave {
public:
    static const QString ErrorDomain; // "VUKSafeSaveErrorDomain"
    enum ErrorCode : std::int32_t {
        OpenFailed = VUKFourCharCode("ss!o"), // no temporary file could be made beside the file
        WriteFailed = VUKFourCharCode("ss!w"), // writing the contents failed or was abandoned
        CommitFailed = VUKFourCharCode("ss!c"), // flushing, renaming over the file or syncing its folder failed
    };

    // The domain of the system's error number behind a failed save, kept as
    // the save error's underlying error whenever the file system refused a
    // write (code ENOSPC when the disk is full, else the number the failing
    // call gave; EIO where the file device did not tell which).
    static const QString SystemErrorDomain; // "NSPOSIXErrorDomain"
    // Whether the file system refused the save (`error` carries a system
    // error number), as against a writer that gave up or a path that may not
    // be written.
    static bool isFileSystemFailure(const VUKError &error);
    // Whether the file system refused the save because the disk (or the
    // user's quota on it) is full.
    static bool isDiskFull(const VUKError &error);

    // A save refused before anything was written (the path may not be
    // written over, or names no file): reported as a failed write of `path`
    // (OpenFailed), with `reason` as the failure reason.
    static VUKError refusal(const QString &path, const QString &reason);

    // Writes `contents` to `path`; false and `error` (naming `path` under
    // FilePathKey) when it could not.
    static bool write(const QString &path, const QByteArray &contents, VUKError *error = nullptr);

    // The same with the contents written by `writer` into the temporary file;
    // a writer that answers false abandons the save. Each write into the
    // device takes all its bytes or answers -1 (never a short count), and the
    // save then fails with the system's error number, whatever the writer
    // answers: a disk that fills up takes part of a write before it refuses
    // the rest with its reason.
    using Writer = std::function<bool(QIODevice &device)>;
    static bool write(const QString &path, const Writer &writer, VUKError *error = nullptr);

    // The same in two steps, for a caller that goes on while the slow part
    // runs (a download fetches the next page meanwhile): prepare() writes the
    // contents into the temporary file and answers the save, or null and
    // `error` as write() does; its commit() then forces them to the disk,
    // renames them over the file and syncs its folder, on any thread.
    // Until the save ends the file isSaving(); dropped without a commit, it
    // leaves nothing.
    class Pending;
    static std::unique_ptr<Pending> prepare(const QString &path, const Writer &writer, VUKError *error = nullptr);

    // A cache file (the recently used pick-list words): replaced whole like
    // any other, so that a reader meets the old file or the new one, but not
    // forced to the disk before the rename. A power cut may lose the latest
    // contents, which a cache reads as fewer entries; forcing them would cost
    // every recorded word milliseconds.
    static bool writeCache(const QString &path, const QByteArray &contents, VUKError *error = nullptr);

    // Whether this process is saving `path` now (its temporary file may be
    // about to be renamed).
    static bool isSaving(const QString &path);

    // Whether `name` (a file name, without folder) has the form of a save's
    // temporary file, "<name>.quorvik-save-XXXXXX". A name from outside of
    // that form is refused wherever it would name a file.
    static bool isTemporaryName(const QString &name);

    // Answers, for a file "<name>" of the folder being cleaned, whether a file
    // "<name>.XXXXXX" beside it can only be a leftover of a save of an earlier
    // version.
    using FormerLeftovers = std::function<bool(const QString &name)>;

    // Removes the leftovers of interrupted saves in `folder`: regular files
    // named "<name>.quorvik-save-XXXXXX" beside an existing file "<name>" that
    // no save of this process is writing; and, beside the files whose names
    // `formerLeftovers` accepts (none when it is empty), regular files
    // "<name>.XXXXXX". A leftover without its file is left where it is: it may
    // hold the only copy. Answers the paths removed.
    static QStringList removeLeftovers(const QString &folder, const FormerLeftovers &formerLeftovers = {});

private:
    class File;

    // Writes and commits at once; `durable`: with the syncs.
    static bool replace(const QString &path, const Writer &writer, bool durable, VUKError *error);
};

// A save whose contents are written but not yet in place (see prepare()).
class VUKSafeSave::Pending {
public:
    ~Pending();
    Pending(const Pending &) = delete;
    Pending &operator=(const Pending &) = delete;

    // Puts the contents in place as write() does after writing them; false
    // and `error` (CommitFailed) when it could not. Once only.
    bool commit(VUKError *error = nullptr);

private:
    friend class VUKSafeSave;
    Pending(const QString &path, bool durable);
    static std::unique_ptr<Pending> write(const QString &path, const Writer &writer, bool durable, VUKError *error);

    QString m_path;
    bool m_durable;
    VUKClaims::Claim m_saving;
    std::optional<VUKClaims::Claim> m_savingTarget;
    QString m_target;
    std::unique_ptr<File> m_file;
};
