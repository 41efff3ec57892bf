/*
 * Gives each test a context over the library schema, and short ways to fill it with linked records
 * or from XML text. SetUp registers the record tables, loads the schema and makes the context from
 * it, so the other methods rely on SetUp having succeeded. Records are linked by key values: a
 * child gets a copy of its parent's key, so the parent has to be added first.
 */
#include "VUKDLibraryFixture.h"

#include "VUKTestEnvironment.h"
#include "support/VUKDLibrarySchema.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestRecord.h"

#include <QDir>
#include <QFile>

void VUKDLibraryFixture::SetUp()
{
    // Registered before the schema is loaded, so that the class names its tables give can be
    // resolved.
    VUKDTestRecord::registerTables(VUKDLibrarySchema::recordTables());
    m_schema = VUKDSchemaFile::load(VUKDLibrarySchema::schema(), VUKTestEnvironment::homePath());
    ASSERT_TRUE(m_schema);
    // Five tables with a record class, and Loose, which has none. A failed assertion here ends
    // SetUp before m_context is made, and the test body is then not run.
    ASSERT_EQ(m_schema->tables().size(), 6);
    m_context = makeContext();
}

std::unique_ptr<VUKDTestContext> VUKDLibraryFixture::makeContext() const
{
    // Each call makes a separate context, while all of them share the one loaded schema.
    return std::make_unique<VUKDTestContext>(m_schema, VUKDLibrarySchema::rootTables());
}

QString VUKDLibraryFixture::pathInHome(const QString &name) const
{
    return QDir(VUKTestEnvironment::homePath()).filePath(name);
}

VUKDDataObjectPtr VUKDLibraryFixture::add(
    VUKDDataManager &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    // The values are set before the record joins the table, so addObject already sees its foreign
    // key.
    VUKDDataObjectPtr object = table.createObject();
    for (const auto &[key, value] : values)
        object->setValue(value, QString::fromLatin1(key));
    table.addObject(object);
    return object;
}

VUKDDataObjectPtr VUKDLibraryFixture::addShelf(const QString &label)
{
    return add(shelves(), {{"label", label}});
}

VUKDDataObjectPtr VUKDLibraryFixture::addBook(const VUKDDataObjectPtr &shelf, const QString &title)
{
    // addShelf passes only a label, so the key read here is one the shelf got without the caller's
    // help.
    return add(books(), {{"shelfId", shelf->valueForKey(QStringLiteral("shelfId"))}, {"title", title}});
}

VUKDDataObjectPtr VUKDLibraryFixture::addNote(const VUKDDataObjectPtr &book, const QString &text)
{
    return add(notes(), {{"bookId", book->valueForKey(QStringLiteral("bookId"))}, {"text", text}});
}

VUKDDataObjectPtr VUKDLibraryFixture::addTag(const VUKDDataObjectPtr &shelf, const QString &name)
{
    return add(tags(), {{"shelfId", shelf->valueForKey(QStringLiteral("shelfId"))}, {"name", name}});
}

bool VUKDLibraryFixture::readDocument(const QByteArray &xml)
{
    QFile file(pathInHome(QStringLiteral("input.xml")));
    // A short write counts as a failure too, so a cut-off document is never read.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return false;
    // Closing flushes the buffered bytes; the context opens the file anew through its URL.
    file.close();
    return m_context->readFromURL(QUrl::fromLocalFile(file.fileName()));
}

qint64 idOf(const VUKDDataObjectPtr &object, const QString &key)
{
    // A missing record gives -1, while a record whose value is null or not a number gives 0.
    return object ? object->valueForKey(key).toLongLong() : -1;
}
