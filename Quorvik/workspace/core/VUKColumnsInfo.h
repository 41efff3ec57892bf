#pragma once

#include "VUKError.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One column of a record grid as the user left it.
struct VUKColumnLayout {
    // The column's identifier as decimal text.
    QString columnIdentifier;
    // The width, kept as a 32-bit number.
    float columnWidth = 0;

    friend bool operator==(const VUKColumnLayout &, const VUKColumnLayout &) = default;
};

// The user's column order and widths of the record grids, per project and
// form type, kept in "gridinfo.info" in the application folder: a property
// list holding one dictionary from a key naming the project and form type to
// an array with one dictionary {"columnIdentifier": text, "columnWidth":
// number} per column, in column order. Read at first use, written when the
// application ends, emptied by the preferences' reset.
//
// The key is the project id, the character U+001F and the form type: U+001F
// occurs in no text read from an XML document, so no two pairs share a key
// ("P1" with "Census" and "P1C" with "ensus" stay apart); a pair holding it is
// not stored. The file is written atomically in the binary property-list
// form (which can hold that character).
//
// A file that cannot be read, or that holds something other than a
// dictionary, is kept aside under a dated name when the store is next saved
// or cleared (never written over); until then the store starts empty. Layouts
// of the wrong shape are passed over.
//
// The program makes one store on "gridinfo.info" in the application folder
// (fileName()) and lends it to the keying grids and the preferences window;
// used on the main thread.
class VUKColumnsInfo {
public:
    static const QString KeyValueSeparator; // "\u001F"

    // The store's file in the application folder.
    static QString fileName() { return QStringLiteral("gridinfo.info"); }

    explicit VUKColumnsInfo(QString path);
    VUKColumnsInfo(const VUKColumnsInfo &) = delete;
    VUKColumnsInfo &operator=(const VUKColumnsInfo &) = delete;

    QString path() const { return m_path; }

    void setEnterDataColumnsInfo(
        const QList<VUKColumnLayout> &columns, const QString &projectId, const QString &docType);
    // The stored layout; none when there is none.
    std::optional<QList<VUKColumnLayout>> enterDataColumnsInfoForProjectId(
        const QString &projectId, const QString &docType);

    // Writes the store atomically (VUKSafeSave), an unreadable file kept
    // aside first (VUKKeepAside); false, with their error, when either fails,
    // the old file then staying as it was.
    bool saveColumnsInfo(VUKError *error = nullptr);
    // Deletes the file, empties the store and posts
    // "ColumnsInfoDidClearNotificationName" with the store as object.
    void clearColumnsInfo();

    // The key of a project and form type; a null string for a pair that
    // holds the separator.
    static QString keyForProjectId(const QString &projectId, const QString &docType);
    // Where an unreadable file was kept aside, when it was.
    QString keptAsidePath() const { return m_keptAsidePath; }

private:
    void readIfNeeded();
    bool keepDamagedFileAside(VUKError *error);

    QString m_path;
    bool m_read = false;
    bool m_damaged = false;
    QString m_keptAsidePath;
    QVariantMap m_cache;
};
