/*
 * Builds the schema that the library tests share, as the nested maps a schema file holds. Shelf,
 * Book, Note and Tag are linked through key columns, Sample covers each column type, and Loose is
 * a table without a record class. The table lists at the end have to agree with the tables
 * described here.
 */
#include "VUKDLibrarySchema.h"

#include "VUKDSchemaFile.h"

namespace {

QVariantMap withFlags(std::initializer_list<const char *> flags, QVariantMap more = {})
{
    // Flags are added to a copy of the map passed in, and replace an entry of the same name.
    for (const char *flag : flags)
        more.insert(QString::fromLatin1(flag), true);
    return more;
}

QVariantMap table(const QString &name, const QVariantList &columns, const QVariantMap &navigations = {})
{
    QVariantMap description{{QStringLiteral("columns"), columns}, {QStringLiteral("navigations"), navigations}};
    // An empty name leaves objectClass out, which is how Loose comes to have no record class.
    if (!name.isEmpty())
        description.insert(QStringLiteral("objectClass"), name + QStringLiteral("Record"));
    return description;
}

} // namespace

QVariantMap VUKDLibrarySchema::schema()
{
    using S = VUKDSchemaFile;
    const QString attribute = QStringLiteral("Attribute");
    const QString element = QStringLiteral("Element");
    // Despite its name this is just the integer type; pages uses it too, and is no key.
    const QString key = QStringLiteral("int");
    const QVariantMap primaryKey = withFlags({"primary", "autoincrement"});

    QVariantMap shelf = table(QStringLiteral("Shelf"),
        {S::column("shelfId", key, attribute, primaryKey), S::column("label", "string", attribute),
            S::column("open", "boolean", attribute, {{"default", "true"}}), S::column("built", "dateTime", attribute),
            S::column("note", "string", element), S::column("secret", "string", "Hidden")},
        {{"books", S::children("Book", "shelfId", "shelfId", true)},
            {"tags", S::children("Tag", "shelfId", "shelfId", false)}});
    shelf.insert(QStringLiteral("navigations-order"), QStringList{"books", "tags"});

    // The hidden column Tag has the same name as a table but maps to "tagText", so column, table
    // and mapping names can't be mixed up unnoticed.
    const QVariantMap book = table(QStringLiteral("Book"),
        {S::column("bookId", key, attribute, primaryKey), S::column("shelfId", key, attribute),
            S::column("title", "string", attribute), S::column("pages", key, element),
            S::column("blurb", "string", element), S::column("Tag", "string", "Hidden", {{"mappingName", "tagText"}})},
        {{"shelf", S::parent("Shelf", "shelfId", "shelfId")},
            {"notes", S::children("Note", "bookId", "bookId", true)}});
    // Note has no primary column: its bookId only points to the book and may repeat.
    const QVariantMap note
        = table(QStringLiteral("Note"), {S::column("bookId", key, attribute), S::column("text", "string", element)},
            {{"book", S::parent("Book", "bookId", "bookId")}});
    const QVariantMap tag = table(QStringLiteral("Tag"),
        {S::column("tagId", key, attribute, primaryKey), S::column("shelfId", key, attribute),
            S::column("name", "string", attribute)},
        {{"shelf", S::parent("Shelf", "shelfId", "shelfId")}});

    // The key of Sample is primary but not autoincrement, unlike those of Shelf, Book and Tag.
    QVariantList sampleColumns{S::column("id", key, attribute, withFlags({"primary"}))};
    const std::pair<const char *, const char *> types[]
        = {{"s", "string"}, {"i", "int"}, {"b", "boolean"}, {"d", "dateTime"}};
    // Each type gets two columns, one mapped to an attribute and one to an element with "e" added
    // to its name: "s" and "se" for string. With id that makes nine columns.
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

QStringList VUKDLibrarySchema::recordTables()
{
    // Loose is left out, as its description names no record class.
    return {"Shelf", "Book", "Note", "Tag", "Sample"};
}

QStringList VUKDLibrarySchema::rootTables()
{
    // Shelf and Sample have no parent navigation, while Book, Note and Tag each hang below another
    // table. Loose has no parent either but is not listed.
    return {"Shelf", "Sample"};
}
