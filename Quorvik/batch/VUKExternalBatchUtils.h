#pragma once

#include <QString>

class VUKError;

// Removing downloaded image sets from the computer: a set's row of the local
// batch catalogue, its batch folder ("Batches/<id>") and image folder
// ("Images/<id>") in the user's project folder, and the pruning of a project's
// catalogue on reload. Catalogue changes go through VUKLocalBatchCatalog and
// hold the catalogue's lock.
//
// User names and project ids come from the service and from files: a name
// that is not a valid path component (empty, ".", "..", or holding "/", "\"
// or NUL) removes nothing. Folders are only ever removed when they lie
// strictly inside the projects folder.
class VUKExternalBatchUtils {
public:
    // Removes the set's catalogue row, then its batch and image folders (these
    // also when the row could not be removed). Called after a set was
    // submitted, rejected or returned, when the list finds it expired or
    // undated, and for each set of a cancelled download. False (with `error`)
    // when the catalogue could not be changed.
    static bool cleanExternalBatchForUser(
        const QString &userName, const QString &projectId, qint64 batchId, VUKError *error = nullptr);

    // Removes the first row with the set's id from the user's catalogue of the
    // project and rewrites the file; without such a row (or without a file)
    // the file is left untouched. False (with `error`) when the catalogue could
    // not be read or written, or the names are invalid.
    static bool deleteSpecificBatchFromCatalogForUser(
        const QString &userName, const QString &projectId, qint64 batchId, VUKError *error = nullptr);

    // Removes the set's batch folder and its image folder; both removals are
    // tried. True only when both folders were there and are gone.
    static bool deleteBatchFilesForUser(const QString &userName, const QString &projectId, qint64 batchId);

    // Prunes one project's catalogue of the user: drops the rows whose batch
    // folder is missing and rewrites the catalogue; when it holds no Batch row
    // at all, removes the user's project folder with everything in it, unless
    // it keeps an unreadable catalogue moved aside. Nothing happens without a
    // catalogue. An unreadable catalogue is moved aside, nothing is removed,
    // and the answer is false (with `error`).
    static bool deleteOrphanFilesForUser(const QString &userName, const QString &projectId, VUKError *error = nullptr);
};
