#pragma once

#include "VUKError.h"

#include <QString>
#include <QStringList>

// The batch file on disk, apart from its contents: its place in a set's
// batch folder, a new file for a set that has none, and keeping an unreadable
// file aside so that nothing ever writes over keyed work.
class VUKBatchFile {
public:
    static const QString ErrorDomain;
    enum ErrorCode : std::int32_t {
        NoSchema = VUKFourCharCode("schm"), // the batch schema resource cannot be loaded
        WriteFailed = VUKFourCharCode("writ"), // the new file could not be written
        KeepAsideFailed = VUKFourCharCode("asid"), // an existing file could not be moved aside (underlying: why)
    };

    // "<batch folder>/Batch.xml".
    static QString batchFilePath(const QString &batchFolder);

    // Writes a new batch file for a set: one Batch (class "External", the
    // set's id and name, empty status and task), one Keyer (oid 0, the set's
    // id, empty user id and name) and one Document per image name, in order
    // (the set's id, not complete, form type "undefined", quality "OK").
    // Whatever is already at `path` is first kept aside (VUKKeepAside), and
    // nothing is written when that fails. The write is atomic.
    static bool writeNewBatchFile(const QString &path, qint64 batchId, const QString &batchName,
        const QStringList &imageNames, VUKError *error = nullptr);
};
