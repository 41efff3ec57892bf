#pragma once

#include "VUKError.h"
#include "VUKMatchedSection.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The file that keeps a document's matched sections between visits:
// "MatchedSection<n>.archive" (n the document number, from 1) in the batch
// folder. It is a binary property list (Python's plistlib reads it) whose root
// is an array of dictionaries, one per section in order, each naming its class
// under "$class" ("VUKMatchedSection") and holding "VUKHeaderA", "VUKHeaderB"
// (integers, only when set), "VUKSectionId" (integer), "VUKArbitratorACreated",
// "VUKArbitratorBCreated", "VUKHasDifferences" (booleans) and
// "VUKMatchedRecords": an array of pair dictionaries ("$class"
// "VUKMatchRecordPair") with "VUKLeftLine", "VUKRightLine" (integers, only when
// set), "VUKIsLeftArbitratorCreated", "VUKIsRightArbitratorCreated",
// "VUKHasDifferences", "VUKIsHeaderPair" (booleans), "VUKArbiterLineID"
// (integer) and "VUKNormalizedValues" (a dictionary from the field id, written
// in decimal, to its text).
//
// Reading checks every member: a missing key gives the default (none, false,
// 0, -1 for the section number, empty lists), a member of the wrong type, an
// unknown class or a damaged file refuses the whole archive, so that the
// caller rebuilds the matching from the keyers' data.
class VUKMatchedSectionArchive {
public:
    static const QString ErrorDomain; // "VUKMatchedSectionArchiveErrorDomain"
    enum ErrorCode { ReadFailed = 1, Malformed = 2, WriteFailed = 3 };

    // "<batchFolder>/MatchedSection<docIndex>.archive".
    static QString pathForDocument(const QString &batchFolder, qint64 docIndex);

    static QByteArray toData(const VUKMatchedSections &sections);
    static std::optional<VUKMatchedSections> fromData(const QByteArray &data, VUKError *error = nullptr);

    // Writes the whole file at once; a failed write leaves the previous file.
    static bool write(const QString &path, const VUKMatchedSections &sections, VUKError *error = nullptr);
    static std::optional<VUKMatchedSections> read(const QString &path, VUKError *error = nullptr);
};
