#pragma once

#include "VUKError.h"

#include <QString>
#include <QStringList>

#include <optional>

// The batch file on disk, apart from its contents: its place in a set's
// batch folder, a new file for a set that has none, and keeping an unreadable
// file aside so that nothing ever writes over keyed work.
class VUKBatchFile {
public:
    static const QString ErrorDomain;
    enum ErrorCode : std::int32_t {
        NoSchema = VUKFourCharCode("schm"), // the batch schema resource cannot be loaded
        WriteFailed = VUKFourCharCode("writ"), // the new file could not be written
        KeepAsideFailed = VUKFourCharCode("asid"), // an existing file could not be moved aside
    };

    // "<batch folder>/Batch.xml".
    static QString batchFilePath(const QString &batchFolder);

    // Writes a new batch file for a set: one Batch (class "External", the
    // set's id and name, empty status and task), one Keyer (oid 0, the set's
    // id, empty user id and name) and one Document per image name, in order
    // (the set's id, not complete, form type "undefined", quality "OK").
    // Whatever is already at `path` is first kept aside (keepAside()), and
    // nothing is written when that fails. The write is atomic.
    static bool writeNewBatchFile(const QString &path, qint64 batchId, const QString &batchName,
        const QStringList &imageNames, VUKError *error = nullptr);

    // Renames the file at `path` to a dated name beside it
    // ("<name>.<yyyyMMdd-HHmmss>.unreadable", numbered when taken) and gives
    // that name. The name does not end in ".xml", so nothing takes the kept
    // file for a batch file to open, count or upload.
    static std::optional<QString> keepAside(const QString &path, VUKError *error = nullptr);
};
