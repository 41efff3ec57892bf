#pragma once

#include "VUKDDataManager.h"
#include "support/VUKDTestContext.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A small library as an object store: shelves (root) hold books (cascade) and
// tags (no cascade), books hold notes (cascade, no key column); a book also has
// a hidden column named like the Tag table. "Sample" (root) has a column of
// every type as attribute and as element; "Loose" has no record class.
class VUKDLibraryFixture : public testing::Test {
protected:
    static QVariantMap librarySchema();

    void SetUp() override;

    std::unique_ptr<VUKDTestContext> makeContext() const;
    QString pathInHome(const QString &name) const;
    QUrl urlInHome(const QString &name) const { return QUrl::fromLocalFile(pathInHome(name)); }

    VUKDDataManager &manager(const QString &table) const { return *m_context->managerForTable(table); }
    VUKDDataManager &shelves() const { return manager(QStringLiteral("Shelf")); }
    VUKDDataManager &books() const { return manager(QStringLiteral("Book")); }
    VUKDDataManager &notes() const { return manager(QStringLiteral("Note")); }
    VUKDDataManager &tags() const { return manager(QStringLiteral("Tag")); }

    // Makes a record of `table` with these values and adds it.
    static VUKDDataObjectPtr add(
        VUKDDataManager &table, std::initializer_list<std::pair<const char *, QVariant>> values);
    VUKDDataObjectPtr addShelf(const QString &label);
    VUKDDataObjectPtr addBook(const VUKDDataObjectPtr &shelf, const QString &title);
    VUKDDataObjectPtr addNote(const VUKDDataObjectPtr &book, const QString &text);
    VUKDDataObjectPtr addTag(const VUKDDataObjectPtr &shelf, const QString &name);

    // Writes `xml` to a file in the home folder and reads it into the context.
    bool readDocument(const QByteArray &xml);

    std::shared_ptr<VUKDSchema> m_schema;
    std::unique_ptr<VUKDTestContext> m_context;
};

qint64 idOf(const VUKDDataObjectPtr &object, const QString &key);
