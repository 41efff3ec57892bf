#include "VUKDDataManager.h"

#include "VUKDLibraryFixture.h"
#include "VUKTestEnvironment.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestContext.h"
#include "support/VUKDTestRecord.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstring>
#include <string>
#include <vector>

using VUKDDataManagerTest = VUKDLibraryFixture;

namespace {

const QString kShelfId = QStringLiteral("shelfId");
const QString kBookId = QStringLiteral("bookId");
const QString kLabel = QStringLiteral("label");

QStringList labels(const VUKDObjectList &objects)
{
    QStringList result;
    for (const VUKDDataObjectPtr &object : objects)
        result.append(object->valueForKey(kLabel).toString());
    return result;
}

// A value as a record may be given it, and what it stands for.
struct SetValue {
    const char *key;
    QVariant value;
    const char *what;
};

// Sets every value of `cases` over every other of the same key, on a record
// of `table` (held by its manager or not), and expects each back exactly as
// it was set: its type, its value, and a null text told from an empty one.
void expectValuesKeptAsSet(VUKDDataManager &table, const QString &keyColumn, const std::vector<SetValue> &cases)
{
    qint64 key = 0;
    for (const bool held : {false, true}) {
        for (const SetValue &before : cases) {
            for (const SetValue &set : cases) {
                if (std::strcmp(set.key, before.key) != 0)
                    continue;
                const QString name = QString::fromLatin1(set.key);
                const VUKDDataObjectPtr record = table.createObject();
                record->setValue(QVariant(++key), keyColumn);
                if (held)
                    table.addObject(record);
                record->setValue(before.value, name);
                record->setValue(set.value, name);
                const QVariant kept = record->valueForKey(name);
                const std::string fault
                    = std::string(set.what) + " over " + before.what + (held ? ", held" : ", not held");
                EXPECT_EQ(kept.metaType(), set.value.metaType()) << fault;
                EXPECT_EQ(kept, set.value) << fault;
                if (set.value.typeId() == QMetaType::QString) {
                    EXPECT_EQ(kept.toString().isNull(), set.value.toString().isNull()) << fault;
                }
            }
        }
    }
}

} // namespace

// A record keeps a value of its column's type in the column's own form and
// any other value (or a value of a key no column maps) beside it; whichever
// it is, the value comes back as it was set, also after one of the other
// form replaced it.
TEST_F(VUKDDataManagerTest, KeepsEveryValueAsItWasSet)
{
    const QDateTime instant(QDate(2014, 3, 1), QTime(12, 30, 15), Qt::UTC);
    expectValuesKeptAsSet(manager(QStringLiteral("Sample")), QStringLiteral("id"),
        {
            {"i", QVariant(qint64(-7)), "an integer in an Int column"},
            {"i", QVariant(int(5)), "an int in an Int column"},
            {"i", QVariant(QStringLiteral("12")), "a text in an Int column"},
            {"i", QVariant(), "none in an Int column"},
            {"s", QVariant(QStringLiteral("Smith")), "a text in a String column"},
            {"s", QVariant(QString()), "a null text in a String column"},
            {"s", QVariant(QStringLiteral("")), "the empty text in a String column"},
            {"s", QVariant(qint64(3)), "an integer in a String column"},
            {"b", QVariant(false), "false in a Boolean column"},
            {"b", QVariant(true), "true in a Boolean column"},
            {"b", QVariant(1.5), "a double in a Boolean column"},
            {"d", QVariant(instant), "a date and time in a DateTime column"},
            {"d", QVariant(QDateTime()), "an invalid date and time in a DateTime column"},
            {"d", QVariant(QDate(2014, 3, 1)), "a date in a DateTime column"},
            {"unmapped", QVariant(QStringList{QStringLiteral("a")}), "a list under a key no column maps"},
            {"unmapped", QVariant(qint64(9)), "an integer under a key no column maps"},
        });
}

// Two columns of different types that map one property keep it as a
// QVariant: each value comes back as it was set.
TEST_F(VUKDDataManagerTest, KeepsValuesOfColumnsThatShareAPropertyAsSet)
{
    using S = VUKDSchemaFile;
    const QString attribute = QStringLiteral("Attribute");
    VUKDTestRecord::registerTables({QStringLiteral("Mixed")});
    const std::shared_ptr<VUKDSchema> schema
        = S::load({{"contextName", "Mixed"},
                      {"tables",
                          QVariantMap{{"Mixed",
                              QVariantMap{{"objectClass", "MixedRecord"},
                                  {"columns",
                                      QVariantList{S::column("id", "int", attribute, {{"primary", true}}),
                                          S::column("number", "int", attribute, {{"mappingName", "shared"}}),
                                          S::column("text", "string", attribute, {{"mappingName", "shared"}})}}}}}}},
            VUKTestEnvironment::homePath());
    ASSERT_TRUE(schema);
    VUKDTestContext context(schema, {QStringLiteral("Mixed")});
    ASSERT_TRUE(context.managerForTable(QStringLiteral("Mixed")));
    expectValuesKeptAsSet(*context.managerForTable(QStringLiteral("Mixed")), QStringLiteral("id"),
        {
            {"shared", QVariant(qint64(4)), "an integer"},
            {"shared", QVariant(QStringLiteral("four")), "a text"},
            {"shared", QVariant(QString()), "a null text"},
            {"shared", QVariant(), "none"},
        });
}

TEST_F(VUKDDataManagerTest, NumbersNewRecordsAndSetsTheirDefaults)
{
    const VUKDDataObjectPtr first = shelves().createObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tableName(), "Shelf");
    EXPECT_EQ(first->context(), nullptr);
    EXPECT_EQ(first->valueForKey(kShelfId), QVariant(qint64(1)));
    EXPECT_EQ(first->valueForKey(QStringLiteral("open")), QVariant(true));
    EXPECT_FALSE(first->valueForKey(kLabel).isValid());
    EXPECT_EQ(shelves().allObjectsCount(), 0u);

    // Numbering goes on although the first record was never added, and after
    // the table was emptied.
    EXPECT_EQ(idOf(shelves().createObject(), kShelfId), 2);
    addShelf(QStringLiteral("kept"));
    shelves().cleanup();
    m_context->cleanup();
    EXPECT_EQ(idOf(shelves().createObject(), kShelfId), 4);
    EXPECT_EQ(idOf(books().createObject(), kBookId), 1);

    // A default on an autoincrement column is not used.
    shelves().table().columnByName(kShelfId)->setDefaultValue(QStringLiteral("100"));
    EXPECT_EQ(idOf(shelves().createObject(), kShelfId), 5);
    // A table without a record class makes no records.
    EXPECT_EQ(manager(QStringLiteral("Loose")).createObject(), nullptr);
    EXPECT_FALSE(manager(QStringLiteral("Loose")).objectsClass());
}

TEST_F(VUKDDataManagerTest, AddingByKeyReplacesAndReAddingMovesToTheEnd)
{
    const VUKDDataObjectPtr a = addShelf(QStringLiteral("a"));
    const VUKDDataObjectPtr b = addShelf(QStringLiteral("b"));
    EXPECT_EQ(a->context(), m_context.get());

    shelves().addObject(a);
    EXPECT_EQ(labels(shelves().allObjects()), QStringList({"b", "a"}));

    const VUKDDataObjectPtr twin = shelves().createObject();
    twin->setValue(b->valueForKey(kShelfId), kShelfId);
    twin->setValue(QStringLiteral("twin"), kLabel);
    shelves().addObject(twin);
    EXPECT_EQ(labels(shelves().allObjects()), QStringList({"a", "twin"}));
    EXPECT_EQ(b->context(), nullptr);

    // The replaced record is no longer held: deleting it leaves its replacement.
    shelves().deleteObject(b);
    EXPECT_EQ(labels(shelves().allObjects()), QStringList({"a", "twin"}));

    // Records of a table without a key column are all held.
    const VUKDDataObjectPtr book = addBook(a, QStringLiteral("book"));
    addNote(book, QStringLiteral("same"));
    addNote(book, QStringLiteral("same"));
    EXPECT_EQ(notes().allObjectsCount(), 2u);
}

// A held record is replaced under the key it holds now, never under one it
// held before, however many records the table holds; and the last record a
// document holds for a key is the one kept.
TEST_F(VUKDDataManagerTest, RecordsAreReplacedUnderTheKeyTheyHoldNow)
{
    constexpr int kShelves = 200;
    std::vector<VUKDDataObjectPtr> moved;
    for (int i = 0; i < kShelves; ++i)
        moved.push_back(addShelf(QStringLiteral("moved%1").arg(i)));
    std::vector<QVariant> oldKeys;
    for (int i = 0; i < kShelves; ++i) {
        oldKeys.push_back(moved[std::size_t(i)]->valueForKey(kShelfId));
        moved[std::size_t(i)]->setValue(QVariant(qint64(100'000 + i)), kShelfId);
    }
    for (int i = 0; i < kShelves; ++i) {
        const VUKDDataObjectPtr atOldKey = shelves().createObject();
        atOldKey->setValue(oldKeys[std::size_t(i)], kShelfId);
        shelves().addObject(atOldKey);
        ASSERT_EQ(moved[std::size_t(i)]->context(), m_context.get()) << "replaced under its old key " << i;
    }
    for (int i = 0; i < kShelves; ++i) {
        const VUKDDataObjectPtr atNewKey = shelves().createObject();
        atNewKey->setValue(QVariant(qint64(100'000 + i)), kShelfId);
        shelves().addObject(atNewKey);
        ASSERT_EQ(moved[std::size_t(i)]->context(), nullptr) << "kept under its new key " << i;
    }
    EXPECT_EQ(shelves().allObjectsCount(), quint64(2 * kShelves));

    m_context = makeContext();
    ASSERT_TRUE(readDocument(R"(<Library><Shelf shelfId="1" label="first"/><Shelf shelfId="2" label="other"/>)"
                             R"(<Shelf shelfId="1" label="second"/><Shelf shelfId="1" label="last"/></Library>)"));
    EXPECT_EQ(labels(shelves().allObjects()), QStringList({"other", "last"}));
}

TEST_F(VUKDDataManagerTest, DeletingCascadesAlongChildrenNavigationsWithTheRule)
{
    const VUKDDataObjectPtr shelf = addShelf(QStringLiteral("s"));
    const VUKDDataObjectPtr other = addShelf(QStringLiteral("other"));
    const VUKDDataObjectPtr book = addBook(shelf, QStringLiteral("b1"));
    addBook(shelf, QStringLiteral("b2"));
    addNote(book, QStringLiteral("n1"));
    const VUKDDataObjectPtr otherBook = addBook(other, QStringLiteral("kept"));
    addNote(otherBook, QStringLiteral("kept"));
    const VUKDDataObjectPtr tag = addTag(shelf, QStringLiteral("t"));

    shelves().deleteObject(shelf);
    EXPECT_EQ(shelves().allObjects(), VUKDObjectList{other});
    EXPECT_EQ(books().allObjects(), VUKDObjectList{otherBook});
    EXPECT_EQ(notes().allObjectsCount(), 1u);
    // Tags hang on a navigation without the Cascade rule.
    EXPECT_EQ(tags().allObjects(), VUKDObjectList{tag});

    // A deleted record stays valid for whoever holds it.
    EXPECT_EQ(shelf->context(), nullptr);
    EXPECT_EQ(book->context(), nullptr);
    EXPECT_EQ(book->valueForKey(QStringLiteral("title")), QVariant(QStringLiteral("b1")));
    shelves().deleteObject(shelf);
    shelves().deleteObject(nullptr);

    // A record of another context, or one passed to the wrong manager, is not deleted.
    auto otherContext = makeContext();
    const VUKDDataObjectPtr stranger = otherContext->managerForTable(QStringLiteral("Shelf"))->createObject();
    stranger->setValue(other->valueForKey(kShelfId), kShelfId);
    otherContext->managerForTable(QStringLiteral("Shelf"))->addObject(stranger);
    shelves().deleteObject(stranger);
    books().deleteObject(other);
    EXPECT_EQ(shelves().allObjects(), VUKDObjectList{other});
    EXPECT_EQ(otherContext->managerForTable(QStringLiteral("Shelf"))->allObjectsCount(), 1u);

    // Emptying a table with cascades deletes the children too; records held
    // by callers outlive it, as they outlive the context and the schema
    // whose table laid out their values.
    shelves().cleanup();
    EXPECT_EQ(books().allObjectsCount(), 0u);
    EXPECT_EQ(notes().allObjectsCount(), 0u);
    EXPECT_EQ(tags().allObjectsCount(), 1u);
    m_context.reset();
    m_schema.reset();
    EXPECT_EQ(tag->context(), nullptr);
    EXPECT_EQ(tag->valueForKey(QStringLiteral("name")), QVariant(QStringLiteral("t")));
}

TEST_F(VUKDDataManagerTest, NewNumbersNeverMeetHeldKeys)
{
    // Keys set by hand, on new records or on held ones, raise the counter.
    const VUKDDataObjectPtr shelf = shelves().createObject();
    shelf->setValue(qint64(41), kShelfId);
    shelves().addObject(shelf);
    EXPECT_EQ(idOf(shelves().createObject(), kShelfId), 42);
    shelf->setValue(qint64(90), kShelfId);
    const VUKDDataObjectPtr next = shelves().createObject();
    EXPECT_EQ(idOf(next, kShelfId), 91);

    // A changed key is the key the manager holds the record under.
    shelves().addObject(next);
    const VUKDDataObjectPtr twin = shelves().createObject();
    twin->setValue(qint64(90), kShelfId);
    shelves().addObject(twin);
    EXPECT_EQ(shelves().allObjects(), VUKDObjectList({next, twin}));
    EXPECT_EQ(shelf->context(), nullptr);
}

TEST_F(VUKDDataManagerTest, AnswersFiltersAndDescribesItself)
{
    const VUKDDataObjectPtr a = addShelf(QStringLiteral("a"));
    addShelf(QStringLiteral("b"));
    const VUKDDataObjectPtr c = addShelf(QStringLiteral("a"));
    const auto labelledA = [](const VUKDDataObject &o) { return o.valueForKey(kLabel) == QStringLiteral("a"); };
    const auto none = [](const VUKDDataObject &) { return false; };
    EXPECT_EQ(shelves().countObjectsUsingFilter(labelledA), 2u);
    EXPECT_EQ(shelves().allObjectsUsingFilter(labelledA), VUKDObjectList({a, c}));
    EXPECT_EQ(shelves().singleObjectUsingFilter(labelledA), a);
    EXPECT_EQ(shelves().countObjectsUsingFilter(none), 0u);
    EXPECT_TRUE(shelves().allObjectsUsingFilter(none).isEmpty());
    EXPECT_EQ(shelves().singleObjectUsingFilter(none), nullptr);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^<VUKDDataManager: 0x[0-9a-f]+> tableName:Shelf; allObjectsCount=3$"))
            .match(shelves().debugDescription())
            .hasMatch())
        << shelves().debugDescription().toStdString();
}

TEST_F(VUKDDataManagerTest, IndexedQueriesAnswerAsFiltersDo)
{
    // Random adds, re-adds, deletes and value changes; after each step every
    // indexed answer must equal the filter's ("first match in insertion order").
    QRandomGenerator random(20240611);
    const VUKDDataObjectPtr shelf = addShelf(QStringLiteral("s"));
    for (int i = 0; i < 40; ++i)
        addBook(shelf, QStringLiteral("t%1").arg(i % 5));
    const QString title = QStringLiteral("title");
    const QString pages = QStringLiteral("pages");
    books().singleObjectWithValue(title, QStringLiteral("t0")); // builds the indexes now
    books().singleObjectWithValue(pages, 1);

    for (int step = 0; step < 400; ++step) {
        const VUKDObjectList held = books().allObjects();
        const VUKDDataObjectPtr some = held.isEmpty() ? nullptr : held.at(random.bounded(int(held.size())));
        switch (random.bounded(5)) {
        case 0: addBook(shelf, QStringLiteral("t%1").arg(random.bounded(5))); break;
        case 1: books().addObject(some); break;
        case 2: books().deleteObject(some); break;
        case 3:
            if (some)
                some->setValue(QStringLiteral("t%1").arg(random.bounded(5)), title);
            break;
        default:
            if (some)
                some->setValue(random.bounded(3) == 0 ? QVariant() : QVariant(random.bounded(4)), pages);
            break;
        }
        const std::pair<QString, QVariant> queries[] = {
            {title, QStringLiteral("t%1").arg(step % 5)},
            {pages, qint64(step % 4)},
            {pages, QVariant()},
            {QStringLiteral("unmapped"), QVariant()},
        };
        for (const auto &[key, value] : queries) {
            const auto matches = [&key = key, &value = value](const VUKDDataObject &o) {
                const QVariant held = o.valueForKey(key);
                return held.isValid() == value.isValid() && (!held.isValid() || held.toString() == value.toString());
            };
            ASSERT_EQ(books().allObjectsWithValue(key, value), books().allObjectsUsingFilter(matches)) << step;
            ASSERT_EQ(books().singleObjectWithValue(key, value), books().singleObjectUsingFilter(matches)) << step;
            ASSERT_EQ(books().countObjectsWithValue(key, value), books().countObjectsUsingFilter(matches)) << step;
        }
    }
}
