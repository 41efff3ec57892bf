#pragma once

#include "VUKLocalBatchCatalog.h"
#include "VUKTestFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

using VUKTestFiles::contentsOf;
using VUKTestFiles::writeFile;

// A test on the catalogues and set folders of the test's own home: helpers to
// add sets the way the download does, make their folders and read back what
// a catalogue holds.
class VUKCatalogueTest : public testing::Test {
protected:
    static const QString kUser;
    static const QString kProject;

    // Adds one Batch and one Project row per id to the user's catalogue of
    // the project, one update each, as the download does.
    static void addSets(const QList<qint64> &batchIds, const QString &user = kUser, const QString &project = kProject);
    // The ids of the catalogue's Batch rows in file order; nothing when it
    // cannot be read.
    static std::optional<QList<qint64>> batchIds(const QString &user = kUser, const QString &project = kProject);
    // Makes the set's batch folder (with a Batch.xml) and image folder (with a
    // page image).
    static void makeSetFolders(qint64 batchId, const QString &user = kUser, const QString &project = kProject);

    static QString projectFolder(const QString &user = kUser, const QString &project = kProject);
    static QString batchFolder(qint64 batchId, const QString &user = kUser, const QString &project = kProject);
    static QString imageFolder(qint64 batchId, const QString &user = kUser, const QString &project = kProject);
    static QString catalogPath(const QString &user = kUser, const QString &project = kProject);

    // Every file and folder below `folder`, as paths relative to it.
    static QStringList treeOf(const QString &folder);
};
