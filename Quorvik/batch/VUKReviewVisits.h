#pragma once

#include "VUKError.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The fields a reviewer passed by visiting them. In a review a field the
// reviewer selects counts as passed and is shown in the pass colour, but no
// Audit is stored for it: the batch file's Audits are the reviewer's
// decisions on the fields stored in the review, and go to the service with
// the file. So that these passes outlive a quit, they are kept beside the
// batch file, in the set's own folder, as a property list of the passed
// fields' ids named after the batch file ("Batch.xml": "Batch-reviewed.plist").
// The file is the program's own: nothing uploads it, and it goes with the
// set's folder.
//
// A kept file that cannot be read is kept aside (VUKKeepAside) and read as no
// passes; it is never written over. Main thread (with the open batch).
class VUKReviewVisits {
public:
    // The file that keeps the passes of `batchFile`.
    static QString pathForBatchFile(const QString &batchFile);

    // Replaces the passes by those kept beside `batchFile` (none without a file).
    void load(const QString &batchFile);
    // The passes kept beside `batchFile`, read as they are: none without a
    // file or when it cannot be read (left where it is). For readers on other
    // threads, such as the list of sets counting what was reviewed.
    static QSet<qint64> keptFieldIds(const QString &batchFile);
    void clear() { m_fieldIds.clear(); }

    bool contains(qint64 fieldId) const { return m_fieldIds.contains(fieldId); }
    // The field was passed by a visit; ids below 1 name no stored field.
    void insert(qint64 fieldId);

    // Keeps the passes beside `batchFile`: only those `stillPassedByVisit`
    // answers true for (a field that exists and has no Audit), the others are
    // forgotten. Without any, the file is removed. False, with `error`
    // naming the file, when it could not be written.
    bool save(const QString &batchFile, const std::function<bool(qint64 fieldId)> &stillPassedByVisit,
        VUKError *error = nullptr);

private:
    // The kept file's ids; none when it cannot be read, with the reason.
    static std::optional<QSet<qint64>> read(const QString &path, VUKError *error);

    QSet<qint64> m_fieldIds;
    // A kept file that could be neither read nor kept aside: never written over.
    QString m_unreadablePath;
};
