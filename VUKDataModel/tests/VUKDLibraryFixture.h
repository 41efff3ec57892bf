#pragma once

#include "VUKDDataManager.h"
#include "support/VUKDTestContext.h"

#include <QString>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// Tests on a context of the library schema (VUKDLibrarySchema), in a fresh
// home folder.
class VUKDLibraryFixture : public testing::Test {
protected:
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
