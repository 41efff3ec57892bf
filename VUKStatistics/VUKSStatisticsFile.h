#pragma once

#include "VUKError.h"

#include <QString>

#include <memory>
#include <optional>

class VUKSStatistics;

// The statistics file on disk: reading it whole, writing it atomically, and
// keeping an unreadable one aside so that a save never writes over sessions
// that could not be read.
class VUKSStatisticsFile {
public:
    static const QString ErrorDomain;
    enum ErrorCode : std::int32_t {
        ReadFailed = VUKFourCharCode("read"), // the file cannot be opened or read
        NotWellFormed = VUKFourCharCode("xml "), // the text is not well-formed XML
        DocumentTypeRefused = VUKFourCharCode("dtd "), // a document type declaration
        NotStatistics = VUKFourCharCode("root"), // the root element is not "Statistics"
        WriteFailed = VUKFourCharCode("writ"), // the new file could not be written
        KeepAsideFailed = VUKFourCharCode("asid"), // an unreadable file could not be moved aside
        NoFilePath = VUKFourCharCode("path"), // no path, or a batch name that cannot name a file
        NoStatistics = VUKFourCharCode("none"), // there is no record to write
    };

    // The record the file at `path` holds, or null with `error` set.
    static std::unique_ptr<VUKSStatistics> read(const QString &path, VUKError *error = nullptr);

    // Replaces the file at `path` by the text of `statistics` at once: a failed
    // write leaves the previous file as it was.
    static bool write(const VUKSStatistics &statistics, const QString &path, VUKError *error = nullptr);

    // Renames the file at `path` to a dated name beside it
    // ("<name>.<yyyyMMdd-HHmmss>.unreadable", numbered when taken) and gives
    // that name. The name ends in neither ".xml" nor "-stats.xml", so nothing
    // takes the kept file for a statistics file to upload or copy.
    static std::optional<QString> keepAside(const QString &path, VUKError *error = nullptr);

    // An error of this domain naming the file.
    static VUKError makeError(ErrorCode code, const QString &description, const QString &path);
};
