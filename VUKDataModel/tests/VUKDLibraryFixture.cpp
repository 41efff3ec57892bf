#include "VUKDLibraryFixture.h"

#include "VUKTestEnvironment.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestRecord.h"

#include <QDir>
#include <QFile>

namespace {

QVariantMap withFlags(std::initializer_list<const char *> flags, QVariantMap more = {})
{
    for (const char *flag : flags)
        more.insert(QString::fromLatin1(flag), true);
    return more;
}

QVariantMap table(const QString &name, const QVariantList &columns, const QVariantMap &navigations = {})
{
    QVariantMap description{{QStringLiteral("columns"), columns}, {QStringLiteral("navigations"), navigations}};
    if (!name.isEmpty())
        description.insert(QStringLiteral("objectClass"), name + QStringLiteral("Record"));
    return description;
}

} // namespace

QVariantMap VUKDLibraryFixture::librarySchema()
{
    using S = VUKDSchemaFile;
    const QString attribute = QStringLiteral("Attribute");
    const QString element = QStringLiteral("Element");
    const QString key = QStringLiteral("int");
    const QVariantMap primaryKey = withFlags({"primary", "autoincrement"});

    QVariantMap shelf = table(QStringLiteral("Shelf"),
        {S::column("shelfId", key, attribute, primaryKey), S::column("label", "string", attribute),
            S::column("open", "boolean", attribute, {{"default", "true"}}), S::column("built", "dateTime", attribute),
            S::column("note", "string", element), S::column("secret", "string", "Hidden")},
        {{"books", S::children("Book", "shelfId", "shelfId", true)},
            {"tags", S::children("Tag", "shelfId", "shelfId", false)}});
    shelf.insert(QStringLiteral("navigations-order"), QStringList{"books", "tags"});

    const QVariantMap book = table(QStringLiteral("Book"),
        {S::column("bookId", key, attribute, primaryKey), S::column("shelfId", key, attribute),
            S::column("title", "string", attribute), S::column("pages", key, element),
            S::column("blurb", "string", element), S::column("Tag", "string", "Hidden", {{"mappingName", "tagText"}})},
        {{"shelf", S::parent("Shelf", "shelfId", "shelfId")},
            {"notes", S::children("Note", "bookId", "bookId", true)}});
    const QVariantMap note
        = table(QStringLiteral("Note"), {S::column("bookId", key, attribute), S::column("text", "string", element)},
            {{"book", S::parent("Book", "bookId", "bookId")}});
    const QVariantMap tag = table(QStringLiteral("Tag"),
        {S::column("tagId", key, attribute, primaryKey), S::column("shelfId", key, attribute),
            S::column("name", "string", attribute)},
        {{"shelf", S::parent("Shelf", "shelfId", "shelfId")}});

    QVariantList sampleColumns{S::column("id", key, attribute, withFlags({"primary"}))};
    const std::pair<const char *, const char *> types[]
        = {{"s", "string"}, {"i", "int"}, {"b", "boolean"}, {"d", "dateTime"}};
    for (const auto &[name, type] : types) {
        sampleColumns.append(S::column(name, type, attribute));
        sampleColumns.append(S::column(QString::fromLatin1(name) + QLatin1Char('e'), type, element));
    }
    const QVariantMap sample = table(QStringLiteral("Sample"), sampleColumns);
    const QVariantMap loose = table(QString(), {S::column("a", "string", attribute)});

    return {
        {QStringLiteral("contextName"), QStringLiteral("Library")},
        {QStringLiteral("contextNamespace"), QStringLiteral("urn:quorvik:test-library")},
        {QStringLiteral("tables"),
            QVariantMap{
                {"Shelf", shelf}, {"Book", book}, {"Note", note}, {"Tag", tag}, {"Sample", sample}, {"Loose", loose}}},
    };
}

void VUKDLibraryFixture::SetUp()
{
    VUKDTestRecord::registerTables({"Shelf", "Book", "Note", "Tag", "Sample"});
    m_schema = VUKDSchemaFile::load(librarySchema(), VUKTestEnvironment::homePath());
    ASSERT_TRUE(m_schema);
    ASSERT_EQ(m_schema->tables().size(), 6);
    m_context = makeContext();
}

std::unique_ptr<VUKDTestContext> VUKDLibraryFixture::makeContext() const
{
    return std::make_unique<VUKDTestContext>(m_schema, QStringList{"Shelf", "Sample"});
}

QString VUKDLibraryFixture::pathInHome(const QString &name) const
{
    return QDir(VUKTestEnvironment::homePath()).filePath(name);
}

VUKDDataObjectPtr VUKDLibraryFixture::add(
    VUKDDataManager &table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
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
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return false;
    file.close();
    return m_context->readFromURL(QUrl::fromLocalFile(file.fileName()));
}

qint64 idOf(const VUKDDataObjectPtr &object, const QString &key)
{
    return object ? object->valueForKey(key).toLongLong() : -1;
}
