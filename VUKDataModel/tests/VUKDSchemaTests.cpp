/*
 * Checks how a schema is read from a property list file: what each key becomes, what stands in for
 * values of the wrong type or spelling, and in which order child navigations come out. Each test
 * builds a description from nested QVariantMaps, writes it to the test home folder and loads it
 * back, so writing and reading are exercised together. Files that can't be read are written as raw
 * bytes instead. The tests reuse file names, so each load has to follow its own write.
 */
#include "VUKDSchema.h"

#include "VUKTestEnvironment.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestRecord.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString homeFile(const QString &name)
{
    return QDir(VUKTestEnvironment::homePath()).filePath(name);
}

// Wraps one table description as table "T" of a schema that has neither a context name nor a
// namespace.
QVariantMap oneTable(const QVariantMap &table)
{
    return {{QStringLiteral("tables"), QVariantMap{{QStringLiteral("T"), table}}}};
}

// Copies the names in the order given, so that a failed comparison prints words and not pointers.
QStringList names(const QList<const VUKDNavigation *> &navigations)
{
    QStringList result;
    for (const VUKDNavigation *navigation : navigations)
        result.append(navigation->name());
    return result;
}

} // namespace

TEST(VUKDSchemaTest, ReadsEveryKeyInXmlAndBinaryForm)
{
    // Registering "Parent" is what makes the class name "ParentRecord" resolve below. The unknown
    // class name in a later test leaves its table without a class.
    VUKDTestRecord::registerTables({"Parent"});
    const QVariantMap schema{
        {"contextName", "Root"},
        {"contextNamespace", "urn:root"},
        {"tables",
            QVariantMap{{"Parent",
                QVariantMap{
                    {"isNested", true},
                    {"objectClass", "ParentRecord"},
                    {"columns",
                        QVariantList{
                            QVariantMap{{"name", "id"}, {"type", "int"}, {"primary", true}, {"autoincrement", true},
                                {"unique", true}, {"mappingName", "parentId"}, {"mappingType", "Attribute"}},
                            QVariantMap{{"name", "done"}, {"type", "boolean"}, {"default", "true"},
                                {"isNullable", true}, {"mappingName", "done"}, {"mappingType", "Element"}},
                            QVariantMap{{"name", "when"}, {"type", "dateTime"}, {"mappingName", "when"}},
                            QVariantMap{{"name", "label"}, {"type", "string"}, {"mappingType", "Hidden"}},
                        }},
                    {"navigations",
                        QVariantMap{{"kids",
                            QVariantMap{{"kind", "Children"}, {"onDelete", "Cascade"}, {"inverseTable", "Kid"},
                                {"keyColumnMapping", "parentId"}, {"inverseKeyColumnMapping", "ownerId"},
                                {"inverseNavigation", "owner"}, {"isNestedRelation", true}}}}},
                    {"navigations-order", QStringList{"kids"}},
                }}}},
    };
    // Both forms go through the same path and the same expectations, so the loaded schema may not
    // depend on the format. The second round replaces the first round's file.
    for (const auto format : {VUKPropertyList::Format::Xml, VUKPropertyList::Format::Binary}) {
        const QString path = homeFile(QStringLiteral("schema.plist"));
        ASSERT_TRUE(VUKDSchemaFile::write(schema, path, format));
        const VUKDSchema loaded(path);
        EXPECT_EQ(loaded.contextName(), "Root");
        EXPECT_EQ(loaded.contextNamespace(), "urn:root");
        // Asserted and not just expected, since the lines below use the table pointer without
        // checking it.
        ASSERT_EQ(loaded.tables().keys(), QStringList{"Parent"});
        const VUKDTable *table = loaded.tableByName(QStringLiteral("Parent"));
        EXPECT_EQ(table->name(), "Parent");
        EXPECT_TRUE(table->isNested());
        ASSERT_TRUE(table->objectClass());
        EXPECT_EQ(table->objectClass()->name(), "ParentRecord");
        EXPECT_EQ(table->navigationsOrder(), QStringList{"kids"});
        // The navigation names Kid as its inverse table, but the schema does not describe it. The
        // name is kept as text and no table is made for it, so a lookup has to cope with a null
        // result.
        EXPECT_EQ(loaded.tableByName(QStringLiteral("Kid")), nullptr);

        ASSERT_EQ(table->columns().size(), 4);
        const VUKDColumn *id = table->columnByName(QStringLiteral("id"));
        // Compares pointers: the key column is the very object found by name, not a copy of it.
        EXPECT_EQ(table->primaryColumn(), id);
        EXPECT_EQ(id->type(), VUKDColumn::Int);
        EXPECT_TRUE(id->isAutoincrement());
        EXPECT_TRUE(id->isUnique());
        // The description of id says nothing of isNullable, so this checks the default, false.
        EXPECT_FALSE(id->isNullable());
        EXPECT_EQ(id->mappingName(), "parentId");
        EXPECT_EQ(id->mappingType(), VUKDColumn::Attribute);
        // A column without a default has a null string here, which differs from one whose default
        // is an empty string.
        EXPECT_TRUE(id->defaultValue().isNull());
        const VUKDColumn *done = table->columnByName(QStringLiteral("done"));
        EXPECT_EQ(done->type(), VUKDColumn::Boolean);
        // The default is kept as the text of the file and converted by the column's type on
        // request: "true" in a boolean column becomes the bool true.
        EXPECT_EQ(done->defaultValue(), "true");
        EXPECT_EQ(done->convertedDefaultValue(), QVariant(true));
        EXPECT_TRUE(done->isNullable());
        EXPECT_EQ(done->mappingType(), VUKDColumn::Element);
        EXPECT_EQ(table->columnByName(QStringLiteral("when"))->type(), VUKDColumn::DateTime);
        // A mapping name alone does not map a column. The "when" column has one but no
        // mappingType, so it stays Hidden.
        EXPECT_EQ(table->columnByName(QStringLiteral("when"))->mappingType(), VUKDColumn::Hidden);
        // The reverse case: without a mappingName the result is null, and the column's own name is
        // not used in its place.
        EXPECT_TRUE(table->columnByName(QStringLiteral("label"))->mappingName().isNull());

        const VUKDNavigation *kids = table->navigationByName(QStringLiteral("kids"));
        ASSERT_TRUE(kids);
        EXPECT_EQ(kids->kind(), VUKDNavigation::KindChildren);
        EXPECT_EQ(kids->deleteRule(), VUKDNavigation::DeleteRuleCascade);
        EXPECT_EQ(kids->inverseTable(), "Kid");
        EXPECT_EQ(kids->keyColumnMapping(), "parentId");
        EXPECT_EQ(kids->inverseKeyColumnMapping(), "ownerId");
        EXPECT_EQ(kids->inverseNavigation(), "owner");
        EXPECT_TRUE(kids->isNested());
        // Only navigations of kind Children are listed, and the list holds the table's own
        // objects.
        EXPECT_EQ(table->childNavigationProperties(), QList<const VUKDNavigation *>{kids});
    }
}

TEST(VUKDSchemaTest, UnreadableOrGarbledFilesGiveAnEmptySchema)
{
    // Four ways to be unusable: plain text, XML cut off after a key, a well-formed property list
    // whose root is an array and not a dictionary, and a binary header followed by two stray
    // bytes.
    const QByteArray contents[] = {
        QByteArray("not a property list"),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>contextName</key>"),
        VUKPropertyList::toData(QVariantList{"contextName", "Root"}, VUKPropertyList::Format::Xml),
        QByteArray("bplist00\xff\xff", 10),
    };
    for (const QByteArray &bytes : contents) {
        QFile file(homeFile(QStringLiteral("garbled.plist")));
        // The same file serves all four inputs, so what the previous round left has to go.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const VUKDSchema schema(file.fileName());
        // Null and not merely empty: nothing was assigned, not even the context name that two of
        // the inputs mention.
        EXPECT_TRUE(schema.contextName().isNull()) << bytes.toStdString();
        EXPECT_TRUE(schema.tables().isEmpty());
    }
    // A file that does not exist ends the same way as a garbled one, with an empty schema and no
    // exception.
    const VUKDSchema missing(homeFile(QStringLiteral("missing.plist")));
    EXPECT_TRUE(missing.contextNamespace().isNull());
    EXPECT_TRUE(missing.tables().isEmpty());
}

TEST(VUKDSchemaTest, UnknownWordsAndIllTypedValuesTakeTheDefaults)
{
    const QVariantMap table{
        {"isNested", "YES"},
        {"objectClass", "NoSuchRecordClass"},
        {"navigations-order", "b"},
        {"columns",
            QVariantList{
                QVariantMap{{"name", "capital"}, {"type", "Boolean"}, {"mappingType", "attribute"}},
                QVariantMap{{"name", "word"}, {"type", "text"}, {"mappingType", "Child"}, {"default", qint64(7)}},
                QVariantMap{{"name", "flagged"}, {"type", "int"}, {"primary", qint64(1)}, {"isNullable", "YES"}},
                QVariantMap{{"type", "string"}},
                QVariantMap{{"name", ""}},
                QVariantMap{{"name", qint64(3)}},
                QString("not a column"),
                QVariantMap{{"name", "later"}, {"primary", true}},
            }},
        {"navigations",
            QVariantMap{
                {"a", QVariantMap{{"kind", "children"}, {"onDelete", "cascade"}}},
                {"b", QVariantMap{{"kind", "Children"}, {"onDelete", "Nullify"}, {"isNestedRelation", "YES"}}},
                {"c", QString("not a navigation")},
            }},
    };
    const auto schema = VUKDSchemaFile::load(oneTable(table), VUKTestEnvironment::homePath());
    const VUKDTable *loaded = schema->tableByName(QStringLiteral("T"));
    ASSERT_TRUE(loaded);
    // The string "YES" is not taken as true, here or for isNullable and isNestedRelation below.
    EXPECT_FALSE(loaded->isNested());
    EXPECT_FALSE(loaded->objectClass());
    // A single string is not accepted as a list of one. The order then counts as not given, which
    // is distinct from an empty list.
    EXPECT_FALSE(loaded->navigationsOrder().has_value());

    // Of the eight entries four remain: capital, word, flagged and later. Dropped are the one
    // without a name, the one with an empty name, the one whose name is a number, and the one that
    // is not a map.
    ASSERT_EQ(loaded->columns().size(), 4);
    // Words are matched with their case: "Boolean" is not "boolean" and "attribute" is not
    // "Attribute", so the column falls back to Int and Hidden.
    EXPECT_EQ(loaded->columnByName(QStringLiteral("capital"))->type(), VUKDColumn::Int);
    EXPECT_EQ(loaded->columnByName(QStringLiteral("capital"))->mappingType(), VUKDColumn::Hidden);
    EXPECT_EQ(loaded->columnByName(QStringLiteral("word"))->type(), VUKDColumn::Int);
    EXPECT_EQ(loaded->columnByName(QStringLiteral("word"))->mappingType(), VUKDColumn::Hidden);
    // The default was the number 7. Only text is taken as a default, and the number is not turned
    // into "7".
    EXPECT_TRUE(loaded->columnByName(QStringLiteral("word"))->defaultValue().isNull());
    // A number does work as a flag: 1 sets primary, while the string "YES" on the same column
    // leaves isNullable false.
    EXPECT_TRUE(loaded->columnByName(QStringLiteral("flagged"))->isPrimaryKey());
    EXPECT_FALSE(loaded->columnByName(QStringLiteral("flagged"))->isNullable());
    // Of two columns flagged primary, the later one is the key column.
    EXPECT_EQ(loaded->primaryColumn(), loaded->columnByName(QStringLiteral("later")));

    const VUKDNavigation *a = loaded->navigationByName(QStringLiteral("a"));
    // "children" and "cascade" in lower case are unknown words, so both settings fall back to
    // none.
    EXPECT_EQ(a->kind(), VUKDNavigation::KindNone);
    EXPECT_EQ(a->deleteRule(), VUKDNavigation::DeleteRuleNone);
    const VUKDNavigation *b = loaded->navigationByName(QStringLiteral("b"));
    EXPECT_EQ(b->kind(), VUKDNavigation::KindChildren);
    // "Nullify" is not a known rule, but this does not disturb the kind, which is read on its own.
    EXPECT_EQ(b->deleteRule(), VUKDNavigation::DeleteRuleNone);
    EXPECT_FALSE(b->isNested());
    const VUKDNavigation *c = loaded->navigationByName(QStringLiteral("c"));
    // Unlike a column entry that is not a map, a navigation entry of the wrong type is not
    // dropped: it exists under its name with the defaults.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind(), VUKDNavigation::KindNone);
    EXPECT_TRUE(c->inverseTable().isNull());
}

TEST(VUKDSchemaTest, OrdersChildNavigationsByTheirListThenTheRest)
{
    const QVariantMap child{{"kind", "Children"}};
    const struct {
        QVariant order;
        QStringList expected;
    } cases[] = {
        {QStringList{"c", "a"}, {"c", "a", "b"}},
        {QStringList{"nothing", "b"}, {"b", "a", "c"}},
        {QStringList{}, {"a", "b", "c"}},
        {QVariant(), {"a", "b", "c"}},
    };
    // Listed names come first, in list order, and the rest follow by name, as a QVariantMap keeps
    // its keys sorted: the list c, a gives c, a, b. A listed name that no navigation has is
    // skipped, so nothing, b gives b, a, c. The "parent" navigation has no kind and never appears.
    for (const auto &testCase : cases) {
        QVariantMap table{
            {"navigations", QVariantMap{{"a", child}, {"b", child}, {"c", child}, {"parent", QVariantMap()}}}};
        // An invalid QVariant stands for leaving the key out altogether, as opposed to an empty
        // list. Both give the plain order a, b, c.
        if (testCase.order.isValid())
            table.insert("navigations-order", testCase.order);
        const auto schema = VUKDSchemaFile::load(oneTable(table), VUKTestEnvironment::homePath());
        EXPECT_EQ(names(schema->tableByName(QStringLiteral("T"))->childNavigationProperties()), testCase.expected)
            << testCase.order.toStringList().join(',').toStdString();
    }
    // A table described by an empty map still loads, with no navigations to list.
    const auto bare = VUKDSchemaFile::load(oneTable({}), VUKTestEnvironment::homePath());
    EXPECT_TRUE(bare->tableByName(QStringLiteral("T"))->childNavigationProperties().isEmpty());
}
