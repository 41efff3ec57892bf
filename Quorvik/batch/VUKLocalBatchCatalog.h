#pragma once

#include "VUKConfigBatch.h"
#include "VUKConfigProject.h"
#include "VUKError.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VUKConfigContext;

// The local batch catalogue of one user and project as a file:
// "<project id>_config_local.xml" in the user's project folder. Every reading
// and every read-modify-write of a catalogue goes through here (the download
// adding a set, the list rebuild, the removal of a set after submitting,
// returning, rejecting or expiry, and the pruning on reload), because these
// run on different threads: each call holds a process-wide lock on the file's
// path for the whole read, change and atomic rewrite, so no row written by one
// is lost to another.
//
// A catalogue that exists but cannot be read (not well-formed, or a document
// whose root element is not the catalogue's) is never taken for an empty one:
// `update` moves it aside under a dated name beside it
// ("<file>.<yyyyMMdd-HHmmss>.unreadable", numbered when taken), changes
// nothing else and fails with Unreadable; the next `update` that may start a
// catalogue starts a new one. `read` reports it without moving it.
//
// Adding a downloaded set, for instance:
//
//     VUKError error;
//     const auto outcome = VUKLocalBatchCatalog(userName, projectId).update(
//         VUKLocalBatchCatalog::WhenMissing::StartEmpty,
//         [&](VUKConfigContext &catalog) {
//             const VUKConfigBatchPtr batch = catalog.createBatch();
//             batch->setBatchId(record.batchId());
//             ...
//             catalog.batchManager()->addObject(batch);
//             return true;
//         },
//         &error);
//
// The list rebuild takes `read()`; removing a set after it was submitted,
// rejected, returned or found expired, and the pruning on reload, are
// VUKExternalBatchUtils's.
//
// The user name and project id must be valid path components
// (VUKFPathProvider::isValidPathComponent); otherwise the catalogue is invalid
// and every call fails with InvalidName, touching nothing.
class VUKLocalBatchCatalog {
public:
    static const QString ErrorDomain; // "VUKLocalBatchCatalogErrorDomain"
    // User information of an Unreadable error: the path the file was moved to.
    static const QString KeptAsidePathKey;
    enum ErrorCode : std::int32_t {
        InvalidName = VUKFourCharCode("lc?n"), // the user name or project id cannot name a folder
        Unreadable = VUKFourCharCode("lc!r"), // the file exists but cannot be read as a catalogue
        NotWritten
        = VUKFourCharCode("lc!w"), // the changed catalogue could not be written (the save's error underneath)
        KeepAsideFailed = VUKFourCharCode("lc!a"), // an unreadable catalogue could not be moved aside
        NoSchema = VUKFourCharCode("lc!s"), // the catalogue schema resource is missing
    };

    // What `update` does when there is no file.
    enum class WhenMissing {
        StartEmpty, // the edit runs on an empty catalogue (the download)
        Skip, // nothing happens (removals and pruning)
    };
    enum class Outcome {
        Failed, // see the error; the file is as it was, or moved aside when unreadable
        Missing, // there was no file and nothing was done
        Unchanged, // the edit changed nothing; the file was not rewritten
        Written, // the file was rewritten
    };

    // The rows of a catalogue, in file order. They stay valid after the call,
    // held by no context.
    struct Rows {
        bool exists = false; // false: there is no file (and no rows)
        QList<VUKConfigBatchPtr> batches;
        QList<VUKConfigProjectPtr> projects;
    };

    // Changes the catalogue read into `catalog` and answers whether it changed
    // anything (only then is the file written). It runs under the file's lock:
    // it must not use this catalogue again, directly or through
    // VUKExternalBatchUtils.
    using Edit = std::function<bool(VUKConfigContext &catalog)>;

    // "<project id>_config_local.xml".
    static QString fileNameForProject(const QString &projectId);

    // The catalogue of `userName` for `projectId`. Building it makes the
    // user's project folder when it is missing, as every folder of the
    // application is made when asked for.
    VUKLocalBatchCatalog(const QString &userName, const QString &projectId);

    bool isValid() const { return !m_filePath.isEmpty(); }
    // The file's path; empty when invalid.
    const QString &filePath() const { return m_filePath; }
    // Whether the folder holds a catalogue that was moved aside as unreadable.
    bool hasKeptAsideCopy() const;

    // The whole catalogue; nothing (and `error`) when invalid or unreadable.
    std::optional<Rows> read(VUKError *error = nullptr) const;

    // Reads the catalogue, runs `edit` on it and writes the file atomically
    // when the edit changed something; all under the file's lock.
    Outcome update(WhenMissing whenMissing, const Edit &edit, VUKError *error = nullptr) const;

private:
    enum class Loaded { Missing, Read, Failed };

    // A new, empty catalogue context; null (and `error`) when the catalogue is
    // invalid or the schema is missing.
    std::unique_ptr<VUKConfigContext> emptyCatalog(VUKError *error) const;
    Loaded load(VUKConfigContext &catalog, VUKError *error) const;
    void keepAside(VUKError *error) const;
    VUKError makeError(ErrorCode code, const QString &description) const;

    QString m_filePath;
};
