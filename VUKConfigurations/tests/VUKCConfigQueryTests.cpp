// The manager's queries on the fixture configuration, family by family. Each
// answer is rendered as text so that one table can hold answers of every type:
// none prints as "none", texts in single quotes, lists in brackets.
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCDataContext.h"
#include "VUKCReferencePoints.h"
#include "VUKCSectionDefinition.h"
#include "VUKCTestFolder.h"
#include "VUKDDataManager.h"

#include <QStringList>

#include <functional>

namespace {

using Table = VUKCConfigTableTypes;
using Row = VUKCConfigRowTypes;
// The conversion cases further down pin the underlying numbers: single is 0 and table is 1, while
// none is 2.
constexpr Table kQuerySingle = VUKCConfigTableTypeSingle;
constexpr Table kQueryTable = VUKCConfigTableTypeTable;
constexpr Row kQueryColumn = VUKCConfigRowTypeColumn;
constexpr Row kQueryLine = VUKCConfigRowTypeLine;

// The overloads of describe are picked by the static type of the answer. A bare string literal
// would go to the bool overload, since pointer to bool is a standard conversion and literal to
// QString a user-defined one, so texts must arrive here as QString.
QString describe(const QString &text)
{
    // The test is isNull and not isEmpty, because the queries give the two different meanings: a
    // null text prints as none, an empty one as a pair of quotes.
    return text.isNull() ? QStringLiteral("none") : u'\'' + text + u'\'';
}

QString describe(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// A plain int converts equally well to bool and to qint64, so passing one would not compile. That
// is why the cases that print a table type as a number cast it to qint64 first.
QString describe(qint64 number)
{
    return QString::number(number);
}

// Elements go through the text overload, so a null element would show as none and an empty one as
// a pair of quotes. An empty list gives [], which differs from a missing answer.
QString describe(const QStringList &texts)
{
    QStringList parts;
    for (const QString &text : texts)
        parts.append(describe(text));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// A row is reduced to its id, which is enough to tell which record a query found. A null pointer
// becomes none, so a failed lookup can stand in the same table as a successful one.
QString describe(const VUKCConfigRowPtr &row)
{
    return row ? QStringLiteral("row %1").arg(row->oid()) : QStringLiteral("none");
}

// The optional separates two outcomes that must not be mixed up: none means that the form type or
// section was not found, while [] means that the section exists but holds no rows of the asked
// kind.
QString describe(const std::optional<VUKCConfigRowList> &rows)
{
    if (!rows)
        return QStringLiteral("none");
    QStringList ids;
    // The ids keep the order of the list, so an expected text such as [101, 100, 102] checks the
    // sorting as well as the content. The rows in the list must not be null.
    for (const VUKCConfigRowPtr &row : *rows)
        ids.append(QString::number(row->oid()));
    return u'[' + ids.join(QStringLiteral(", ")) + u']';
}

// Entries print in the iteration order of the dictionary, and the expected texts rely on that
// order being by name, as in {maxLength=60, minLength=2}. Values are printed without quotes.
QString describe(const VUKCPropertyDictionary &dictionary)
{
    QStringList entries;
    for (auto entry = dictionary.cbegin(); entry != dictionary.cend(); ++entry)
        entries.append(entry.key() + u'=' + entry.value());
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

// An absent dictionary prints as none and a present but empty one as {}. The second is a real
// answer: it stands for a property that is set without values.
QString describe(const std::optional<VUKCPropertyDictionary> &dictionary)
{
    return dictionary ? describe(*dictionary) : QStringLiteral("none");
}

// QMap iterates in ascending key order, so the outer names come out sorted whatever order they
// were stored in. A property without values appears as its name with empty braces, for example
// sticky:{}.
QString describe(const QMap<QString, VUKCPropertyDictionary> &properties)
{
    QStringList entries;
    for (auto entry = properties.cbegin(); entry != properties.cend(); ++entry)
        entries.append(entry.key() + u':' + describe(entry.value()));
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

// The default number format for doubles drops trailing zeros, so a width of 300.0 prints as 300
// and the expected texts can use short numbers.
QString describe(const QRectF &rect)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// This overload also serves the cases for toPercent, which wrap the number in a QSizeF with height
// 0. There is no overload for double, and a double would be ambiguous between bool and qint64.
QString describe(const QSizeF &size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString describe(const QPointF &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// A single point can be checked here too by putting it in a list, as the identifier location case
// does, which then prints with brackets around it.
QString describe(const QList<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &point : points)
        parts.append(describe(point));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// The type of the stored value is part of the text, so a number and a text with the same digits
// differ: an order of 1 prints as number 1, while an audit percentage kept as text prints as
// '2.5'.
QString describe(const QVariant &value)
{
    // An invalid variant gives none, and so does a variant that holds a null QString, because the
    // text overload maps null to none. Any type other than text or bool falls to the default
    // branch and gets the number prefix.
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QStringLiteral("none");
    case QMetaType::QString: return describe(value.toString());
    case QMetaType::Bool: return describe(value.toBool());
    default: return QStringLiteral("number ") + value.toString();
    }
}

// The try queries have two results, the returned answer and the out parameter, and both must be
// compared. An answer of true with out left false reads as "true, out false".
QString describeTry(bool answer, bool out)
{
    return QStringLiteral("%1, out %2").arg(describe(answer), describe(out));
}

// One row of a query table. The label ends up in the failure message, ask runs the query and
// renders its result, and expected is the rendered text, so the strings in expected must follow
// the format of the describe overloads exactly.
struct QueryCase {
    const char *query;
    // The lambdas in the tables take auto &, which std::function resolves to VUKCConfigManager &.
    // Cases for static functions still have to accept the parameter, but leave it unnamed.
    std::function<QString(VUKCConfigManager &)> ask;
    const char *expected;
};

// The tests that use a table share check, which builds a new manager per call. Records that a
// query adds in memory therefore stay within one test, but they remain visible to the later rows
// of the same table.
class VUKCConfigQueryTest : public VUKCTestFolder {
protected:
    void check(std::initializer_list<QueryCase> cases)
    {
        VUKCConfigManager manager(copyFixture());
        // A failed load must stop here. Otherwise the queries would run on a configuration without
        // the expected records, and many rows would fail with misleading answers. The assertion
        // leaves check and not the calling test, which is enough because the callers do nothing
        // after it.
        ASSERT_FALSE(manager.lastLoadFailed());
        // The rows run in the order of the table on one manager. The comparison inside is an
        // EXPECT, so one wrong row does not hide the results of those after it.
        for (const QueryCase &queryCase : cases) {
            // The trace lasts for one turn of the loop and adds the label to a failure. Without it
            // the message would point at the shared comparison and not say which row was wrong.
            SCOPED_TRACE(queryCase.query);
            // Both sides become std::string, which gtest prints readably. toStdString encodes as
            // UTF-8, so non-ASCII characters in an expected text would have to be UTF-8 as well.
            EXPECT_EQ(queryCase.ask(manager).toStdString(), std::string(queryCase.expected));
        }
    }
};

} // namespace

// The queries do not share one fallback for a missing form type: the display name is null, the
// description is empty, the simple form flag is false and hasNoEntryFields is true. Callers depend
// on these differences, so a common default would break them.
TEST_F(VUKCConfigQueryTest, FormTypesAndProject)
{
    // Unset and empty are told apart for display names: Burial has an empty one and returns it,
    // while Burial Extra has none and returns its own name. For the simple form flag, unset means
    // true, so Burial gives true although a missing form type gives false.
    check({
        {"documentTypes leaves mapped form types out", [](auto &m) { return describe(m.documentTypes()); },
            "['Baptism', 'Burial', 'Census Undefined']"},
        {"display name, any letter case",
            [](auto &m) { return describe(m.documentTypeDisplayNameForDocType("baptism")); }, "'Baptism Record'"},
        {"empty display name", [](auto &m) { return describe(m.documentTypeDisplayNameForDocType("Burial")); }, "''"},
        {"no display name gives the name",
            [](auto &m) { return describe(m.documentTypeDisplayNameForDocType("Burial Extra")); }, "'Burial Extra'"},
        {"display name of a missing form type",
            [](auto &m) { return describe(m.documentTypeDisplayNameForDocType("Missing")); }, "none"},
        {"description", [](auto &m) { return describe(m.documentTypeDescriptionForDocType("BAPTISM")); },
            "'Baptisms of the parish'"},
        {"no description", [](auto &m) { return describe(m.documentTypeDescriptionForDocType("Burial")); }, "''"},
        {"description of a missing form type",
            [](auto &m) { return describe(m.documentTypeDescriptionForDocType("Missing")); }, "''"},
        {"simple form \"false\"", [](auto &m) { return describe(m.documentTypeSimpleFormForDocType("Baptism")); },
            "false"},
        {"simple form unset", [](auto &m) { return describe(m.documentTypeSimpleFormForDocType("Burial")); }, "true"},
        {"simple form of a missing form type",
            [](auto &m) { return describe(m.documentTypeSimpleFormForDocType("Missing")); }, "false"},
        {"form type with entry fields", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("Baptism")); },
            "false"},
        {"single section with column rows only, empty table section",
            [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("Burial")); }, "true"},
        {"name ending in undefined, whatever its rows",
            [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("Census Undefined")); }, "true"},
        {"placeholder other", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("other")); }, "true"},
        {"placeholder duplicate", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("DUPLICATE")); }, "true"},
        {"placeholder none", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("None")); }, "true"},
        {"missing form type", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType("Missing")); }, "true"},
        {"no form type", [](auto &m) { return describe(m.hasNoEntryFieldsForDocType(QString())); }, "true"},
        {"section types", [](auto &m) { return describe(m.tableTypeListForDocType("Baptism")); },
            "['single', 'table']"},
        {"section types of a missing form type", [](auto &m) { return describe(m.tableTypeListForDocType("Missing")); },
            "[]"},
        {"section definition stored under another letter case",
            [](auto &m) {
                // The definition is looked up in capitals, and reading its orientation shows that
                // a usable record came back and not just a pointer.
                const VUKCSectionDefinitionPtr definition = m.sectionDefinitionForDocTypeName("BAPTISM");
                // The null check turns a failed lookup into a readable mismatch; without it the
                // row would dereference a null pointer and end the whole test run.
                return definition ? describe(definition->orientation()) : QStringLiteral("none");
            },
            "'portrait'"},
        {"no section definition",
            [](auto &m) { return describe(m.sectionDefinitionForDocTypeName("Burial") ? "some" : QString()); }, "none"},
        {"image size", [](auto &m) { return describe(m.imageSizeForDocType("Baptism")); }, "1700 x 2200"},
        {"image size without reference points", [](auto &m) { return describe(m.imageSizeForDocType("Burial")); },
            "0 x 0"},
        {"default form type", [](auto &m) { return describe(m.defaultDocumentType()); }, "'Baptism'"},
        {"project name, id in other letter case",
            [](auto &m) { return describe(m.projectInfoNameWithProjectId("p100")); }, "'Parish registers'"},
        {"name of a missing project", [](auto &m) { return describe(m.projectInfoNameWithProjectId("P999")); }, "''"},
    });
}

// Positions refer to the order value of a row and not to its id. The line rows of the single
// section are 101, 100 and 102 with orders 0, 1 and 2, so asking for order 1 gives 100, and order
// 3 gives -1 because no row has it.
TEST_F(VUKCConfigQueryTest, ConfigRows)
{
    // The attribute queries fall back in different ways. The general one returns its default for
    // an unknown column, but none for an unset value or a missing row. The integer one returns its
    // default for a missing row too. Column names are case sensitive: ToolTip is found on row 100,
    // toolTip is not and yields 'd'.
    check({
        {"line rows by order, kind ignoring case",
            [](auto &m) { return describe(m.configRowsForDocType("Baptism", kQuerySingle, kQueryLine)); },
            "[101, 100, 102]"},
        {"column rows by order",
            [](auto &m) { return describe(m.configRowsForDocType("baptism", kQueryTable, kQueryColumn)); },
            "[111, 112, 110]"},
        {"no rows of the kind",
            [](auto &m) { return describe(m.configRowsForDocType("Baptism", kQuerySingle, kQueryColumn)); }, "[]"},
        {"missing form type",
            [](auto &m) { return describe(m.configRowsForDocType("Missing", kQuerySingle, kQueryLine)); }, "none"},
        {"form type without sections",
            [](auto &m) { return describe(m.configRowsForDocType("Burial Extra", kQueryTable, kQueryColumn)); },
            "none"},
        {"data table is the row list",
            [](auto &m) { return describe(m.configRowDataTableForDocType("Baptism", kQueryTable, kQueryColumn)); },
            "[111, 112, 110]"},
        {"column headers",
            [](auto &m) { return describe(m.columnHeadersForDocType("Baptism", kQueryTable, kQueryColumn)); },
            "['Given Name', 'Birth Date', 'Surname']"},
        {"headers of a missing section",
            [](auto &m) { return describe(m.columnHeadersForDocType("Missing", kQueryTable, kQueryColumn)); }, "[]"},
        {"row id at a position",
            [](auto &m) { return describe(m.configRowIdForDocType("Baptism", kQuerySingle, 1, kQueryLine)); }, "100"},
        {"row id in the table section",
            [](auto &m) { return describe(m.configRowIdForDocType("Baptism", kQueryTable, 2, kQueryColumn)); }, "110"},
        {"no row at the order",
            [](auto &m) { return describe(m.configRowIdForDocType("Baptism", kQuerySingle, 3, kQueryLine)); }, "-1"},
        {"no row of the kind",
            [](auto &m) { return describe(m.configRowIdForDocType("Baptism", kQuerySingle, 1, kQueryColumn)); }, "-1"},
        {"stored data property name", [](auto &m) { return describe(m.dataPropertyNameWithConfigRowId(101)); },
            "'Year'"},
        {"data property name made from the header",
            [](auto &m) { return describe(m.dataPropertyNameWithConfigRowId(100)); }, "'ParishName'"},
        {"data property name of a missing row",
            [](auto &m) { return describe(m.dataPropertyNameWithConfigRowId(999)); }, "none"},
        {"attribute headerText",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(100, "headerText", QString(""))); },
            "'Parish Name'"},
        {"attribute ToolTip (an element column)",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(100, "ToolTip", QString(""))); },
            "'Name of the parish'"},
        {"attribute ContextHelp keeps the escaped text",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(100, "ContextHelp", QString(""))); },
            "'The parish &amp; county'"},
        {"attribute order",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(100, "order", qint64(1))); }, "number 1"},
        {"unset attribute is none, not the default",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(111, "ToolTip", QString("d"))); },
            "none"},
        {"unknown column gives the default",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(100, "toolTip", QString("d"))); }, "'d'"},
        {"attribute of a missing row",
            [](auto &m) { return describe(m.configRowAttributeWithConfigRowId(999, "headerText", QString("d"))); },
            "none"},
        {"integer attribute",
            [](auto &m) { return describe(m.integerConfigRowAttributeWithConfigRowId(102, "order", 1)); }, "2"},
        {"integer attribute of a missing row",
            [](auto &m) { return describe(m.integerConfigRowAttributeWithConfigRowId(999, "order", 1)); }, "1"},
        {"integer attribute of an unknown column",
            [](auto &m) { return describe(m.integerConfigRowAttributeWithConfigRowId(100, "nosuch", 7)); }, "7"},
        {"integer attribute of a text",
            [](auto &m) { return describe(m.integerConfigRowAttributeWithConfigRowId(100, "failPercentAllowed", 0)); },
            "3"},
        {"boolean attribute",
            [](auto &m) { return describe(m.boolConfigRowAttributeWithConfigRowId(100, "audit", false)); }, "true"},
        {"unset boolean attribute gives the default",
            [](auto &m) { return describe(m.boolConfigRowAttributeWithConfigRowId(101, "audit", true)); }, "true"},
        {"boolean attribute of a missing row",
            [](auto &m) { return describe(m.boolConfigRowAttributeWithConfigRowId(999, "audit", false)); }, "false"},
    });
}

// Properties are found in two steps with different rules: the property name is matched ignoring
// case, then the value inside it is looked up under the exact spelling the caller used. Many of
// the expected answers follow from this difference.
TEST_F(VUKCConfigQueryTest, PropertiesOfARow)
{
    check({
        {"flag present without values",
            [](auto &m) {
                // Order 1 of the single section is row 100, whose sticky property has no values.
                // For a flag, being present is enough, so the answer is true.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "sticky"));
            },
            "true"},
        {"flag name ignoring case",
            [](auto &m) {
                // The capitals match the property name, and since there are no values, the
                // case-sensitive second step has nothing to reject.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "STICKY"));
            },
            "true"},
        {"flag value True with a capital is not true",
            [](auto &m) {
                // Order 0 is row 101. Its value is compared with the lower-case word true, so True
                // counts as false.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 0, kQueryLine, "useMru"));
            },
            "false"},
        {"flag value looked up in the caller's letter case",
            [](auto &m) {
                // Order 2 is row 102, where the value is kept under Sticky. The property is found
                // with sticky, but the exact lookup of the value then fails, which gives false.
                // The next row asks with the stored spelling and gets true.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 2, kQueryLine, "sticky"));
            },
            "false"},
        {"flag value true",
            [](auto &m) {
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 2, kQueryLine, "Sticky"));
            },
            "true"},
        {"missing flag",
            [](auto &m) {
                // A property that is absent gives false here. The try variant treats the same row
                // and name differently: it answers true, as a case in FurtherQueries shows.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "useMru"));
            },
            "false"},
        {"flag of a missing row",
            [](auto &m) {
                // No row has order 9, so the lookup of the row already fails; the flag then falls
                // back to false and raises no error.
                return describe(m.singleBoolPropertyForDocType("Baptism", kQuerySingle, 9, kQueryLine, "sticky"));
            },
            "false"},
        {"flag by id", [](auto &m) { return describe(m.singleBoolPropertyWithConfigRowId(112, "useQuickKeys")); },
            "true"},
        {"flag value false by id",
            [](auto &m) { return describe(m.singleBoolPropertyWithConfigRowId(102, "noSpacesMode")); }, "false"},
        {"flag of a missing row by id", [](auto &m) { return describe(m.singleBoolPropertyWithConfigRowId(999, "x")); },
            "false"},
        {"single value",
            [](auto &m) {
                // The asked name serves twice, as the name of the property and as the key of the
                // value inside it: row 100 holds dictionary:{dictionary=parishes}, so the answer
                // is 'parishes'.
                return describe(m.singlePropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "dictionary"));
            },
            "'parishes'"},
        {"single value under another letter case",
            [](auto &m) {
                // The property has values but none under this spelling, which gives a null text.
                // It must stay distinct from the empty text of the next cases, where there are no
                // values to search.
                return describe(m.singlePropertyForDocType("Baptism", kQuerySingle, 2, kQueryLine, "sticky"));
            },
            "none"},
        {"single value of a property without values",
            [](auto &m) {
                // An empty dictionary gives an empty text, not null. Together with the flag query
                // this lets a caller see a property that is set but carries no value.
                return describe(m.singlePropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "sticky"));
            },
            "''"},
        {"single value of a missing property",
            [](auto &m) {
                return describe(m.singlePropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "maxItems"));
            },
            "''"},
        {"single value of a missing row",
            [](auto &m) {
                // A missing row and a missing property give the same empty text, so this query
                // cannot tell a caller which of the two was absent.
                return describe(m.singlePropertyForDocType("Baptism", kQuerySingle, 9, kQueryLine, "dictionary"));
            },
            "''"},
        {"single value by id", [](auto &m) { return describe(m.singlePropertyWithConfigRowId(101, "maxLength", 0)); },
            "'4'"},
        {"single value of a missing row by id",
            [](auto &m) { return describe(m.singlePropertyWithConfigRowId(999, "maxLength", 0)); }, "''"},
        {"property dictionary, name ignoring case",
            [](auto &m) { return describe(m.propertyForDocType("Baptism", kQueryTable, 2, kQueryColumn, "PickList")); },
            "{dictionary=surnames, dropdownlist=false, multiword=true}"},
        {"a later value of a name replaces an earlier one",
            [](auto &m) {
                // A name can be given more than once in the stored values, but the dictionary
                // keeps one entry per name and the last one wins. The result therefore has two
                // entries, one for maxLength and one for minLength.
                return describe(m.propertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "validation"));
            },
            "{maxLength=60, minLength=2}"},
        {"dictionary of a property without values",
            [](auto &m) { return describe(m.propertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "sticky")); },
            "{}"},
        {"dictionary of a missing property",
            [](auto &m) { return describe(m.propertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "numRange")); },
            "none"},
        {"dictionary of a missing row",
            [](auto &m) {
                // Here a missing row gives no dictionary at all, unlike the sticky property above,
                // whose dictionary exists and is empty.
                return describe(m.propertyForDocType("Baptism", kQuerySingle, 9, kQueryLine, "validation"));
            },
            "none"},
    });
}

// The header query works on the single section and the record query on the table section. Record
// order 2 is row 110, and the query by row id in FurtherQueries returns the same rectangle for it.
// A row without a rectangle and a missing row both give the zero rectangle.
TEST_F(VUKCConfigQueryTest, FocusRectanglesAndKinds)
{
    // Parsing is case sensitive and unknown text falls back to 0, which is single, so both Table
    // and an empty text give 0. Joined words are combined bit by bit: table is 1 and none is 2, so
    // "table, none" gives 3. Turning 3 back into text gives null, because it matches no single
    // name.
    check({
        {"header rectangle", [](auto &m) { return describe(m.headerFocusRectangleForDocType("Baptism", 1)); },
            "(10, 20, 300 x 40)"},
        {"header row without rectangle",
            [](auto &m) { return describe(m.headerFocusRectangleForDocType("Baptism", 0)); }, "(0, 0, 0 x 0)"},
        {"missing header row", [](auto &m) { return describe(m.headerFocusRectangleForDocType("Baptism", 9)); },
            "(0, 0, 0 x 0)"},
        {"record rectangle", [](auto &m) { return describe(m.recordFocusRectangleForDocType("baptism", 2)); },
            "(0, 100, 200 x 30)"},
        {"record rectangle of a missing form type",
            [](auto &m) { return describe(m.recordFocusRectangleForDocType("Missing", 2)); }, "(0, 0, 0 x 0)"},
        {"single as text", [](auto &) { return describe(VUKCConfigManager::stringFromConfigTableTypes(kQuerySingle)); },
            "'single'"},
        {"table as text", [](auto &) { return describe(VUKCConfigManager::stringFromConfigTableTypes(kQueryTable)); },
            "'table'"},
        {"none as text",
            [](auto &) { return describe(VUKCConfigManager::stringFromConfigTableTypes(VUKCConfigTableTypeNone)); },
            "'none'"},
        {"another value as text",
            [](auto &) { return describe(VUKCConfigManager::stringFromConfigTableTypes(VUKCConfigTableTypes(3))); },
            "none"},
        {"table from text",
            [](auto &) { return describe(qint64(VUKCConfigManager::configTableTypesFromString("table"))); }, "1"},
        {"Table with a capital is single",
            [](auto &) { return describe(qint64(VUKCConfigManager::configTableTypesFromString("Table"))); }, "0"},
        {"none from text",
            [](auto &) { return describe(qint64(VUKCConfigManager::configTableTypesFromString("none"))); }, "2"},
        {"empty text is single",
            [](auto &) { return describe(qint64(VUKCConfigManager::configTableTypesFromString(""))); }, "0"},
        {"joined words give their OR",
            [](auto &) { return describe(qint64(VUKCConfigManager::configTableTypesFromString("table, none"))); }, "3"},
    });
}

// The try cases pin a contract in two parts: the answer tells whether a usable value was found,
// and out carries the value. In several cases out starts with the opposite of the expected result,
// so that a write to it can be seen.
TEST_F(VUKCConfigQueryTest, FurtherQueries)
{
    // Some lookups here use other keys than their neighbours. The help link is found by the row
    // key 1000 and not by the row id 100, and configRowTagValue expects the record property
    // toolTip and not the column ToolTip. An identifier size with an empty height becomes 0 x 0 as
    // a whole.
    check({
        {"version", [](auto &m) { return describe(m.configVersion()); }, "'7'"},
        {"passed audit percentage", [](auto &m) { return describe(m.passedPercentToAudit()); }, "90"},
        {"failed audit percentage", [](auto &m) { return describe(m.failedPercentToAudit()); }, "10"},
        {"audited headers",
            [](auto &m) { return describe(m.auditConfigRowHeadersForDocType("Baptism", kQueryTable, kQueryColumn)); },
            "['Birth Date']"},
        {"every property of a row",
            [](auto &m) { return describe(m.propertiesForDocType("Baptism", kQuerySingle, 1, kQueryLine)); },
            "{dictionary:{dictionary=parishes}, sticky:{}, validation:{maxLength=60, minLength=2}}"},
        {"properties of a missing row",
            [](auto &m) { return describe(m.propertiesForDocType("Baptism", kQuerySingle, 9, kQueryLine)); }, "{}"},
        {"property by id", [](auto &m) { return describe(m.propertyWithConfigRowId(112, "DATE")); },
            "{format=dd/MM/yyyy}"},
        {"property of a missing row by id", [](auto &m) { return describe(m.propertyWithConfigRowId(999, "date")); },
            "none"},
        {"try flag present without values",
            [](auto &m) {
                // Starting from false shows that the query itself sets out: a property present
                // without values counts as true.
                bool out = false;
                const bool answer
                    = m.tryGetSinglePropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "sticky", out);
                return describeTry(answer, out);
            },
            "true, out true"},
        {"try value True with a capital",
            [](auto &m) {
                // True with a capital is not a recognised value. The answer is false, and out is
                // overwritten with false although it started as true.
                bool out = true;
                const bool answer
                    = m.tryGetSinglePropertyForDocType("Baptism", kQuerySingle, 0, kQueryLine, "useMru", out);
                return describeTry(answer, out);
            },
            "false, out false"},
        {"try value false",
            [](auto &m) {
                // The word false is a valid value, so the answer is true and out becomes false.
                // Reading the answer as the flag itself would turn this case upside down.
                bool out = true;
                const bool answer = m.tryGetSinglePropertyWithConfigRowId(102, "noSpacesMode", out);
                return describeTry(answer, out);
            },
            "true, out false"},
        {"try values without the asked name",
            [](auto &m) {
                // Row 100 has validation with maxLength and minLength but no entry called
                // validation, so no flag can be read: the answer is false and out is reset to
                // false.
                bool out = true;
                const bool answer = m.tryGetSinglePropertyWithConfigRowId(100, "validation", out);
                return describeTry(answer, out);
            },
            "false, out false"},
        {"try a missing property leaves the value",
            [](auto &m) {
                // Row 100 has no useMru property. This is not reported as a failure: the answer is
                // true and the caller's starting value stays in force as the default.
                bool out = true;
                const bool answer
                    = m.tryGetSinglePropertyForDocType("Baptism", kQuerySingle, 1, kQueryLine, "useMru", out);
                return describeTry(answer, out);
            },
            "true, out true"},
        {"try a missing row by position",
            [](auto &m) {
                // A missing row gives the answer false but leaves out alone, so it is still true.
                // An unreadable value also answers false, yet resets out, so a caller must check
                // the answer before using out.
                bool out = true;
                const bool answer
                    = m.tryGetSinglePropertyForDocType("Baptism", kQuerySingle, 9, kQueryLine, "sticky", out);
                return describeTry(answer, out);
            },
            "false, out true"},
        {"try a missing row by id",
            [](auto &m) {
                bool out = true;
                const bool answer = m.tryGetSinglePropertyWithConfigRowId(999, "sticky", out);
                return describeTry(answer, out);
            },
            "false, out true"},
        {"attribute of the row at a position",
            [](auto &m) {
                // Row 100 is reached through its order 1 here, and the result equals that of the
                // query by id in ConfigRows.
                return describe(
                    m.configRowAttributeForDocType("Baptism", kQuerySingle, 1, kQueryLine, "headerText", QString()));
            },
            "'Parish Name'"},
        {"attribute of a section",
            [](auto &m) {
                // The stored value is returned as it is, as text. The integer default does not
                // cause a conversion.
                return describe(m.configTableRowAttributeForDocType("Baptism", kQueryTable, "auditPercent", 0));
            },
            "'2.5'"},
        {"unknown attribute of a section",
            [](auto &m) {
                return describe(m.configTableRowAttributeForDocType("Baptism", kQueryTable, "x", QString("d")));
            },
            "'d'"},
        {"attribute of a missing section",
            [](auto &m) {
                // Burial Extra has no sections, so the answer is none and the default 0 is not
                // used. The default covers an unknown column of a section that exists, as in the
                // case before.
                return describe(m.configTableRowAttributeForDocType("Burial Extra", kQueryTable, "type", 0));
            },
            "none"},
        {"value by record property name", [](auto &m) { return describe(m.configRowTagValue(100, "toolTip")); },
            "'Name of the parish'"},
        {"value by column name is not a record property",
            [](auto &m) { return describe(m.configRowTagValue(100, "ToolTip")); }, "none"},
        {"value of a missing row", [](auto &m) { return describe(m.configRowTagValue(999, "toolTip")); }, "''"},
        {"row by id", [](auto &m) { return describe(m.configRowThowIfNullWithConfigRowId(110)); }, "row 110"},
        {"missing row by id", [](auto &m) { return describe(m.configRowThowIfNullWithConfigRowId(999)); }, "none"},
        {"row at a position",
            [](auto &m) { return describe(m.configRowThowIfNullForDocType("Baptism", kQueryTable, 0, kQueryColumn)); },
            "row 111"},
        {"mapped form type", [](auto &m) { return describe(m.mappedDocumentTypeForDocType("Burial Extra")); },
            "'burial'"},
        {"unmapped form type", [](auto &m) { return describe(m.mappedDocumentTypeForDocType("Baptism")); }, "none"},
        {"mapping of a missing form type", [](auto &m) { return describe(m.mappedDocumentTypeForDocType("Missing")); },
            "''"},
        {"sample image", [](auto &m) { return describe(m.sampleImageFileNameForDocType("Baptism")); }, "'baptism.jpg'"},
        {"sample image of a missing form type",
            [](auto &m) { return describe(m.sampleImageFileNameForDocType("Missing")); }, "''"},
        {"reference points", [](auto &m) { return describe(m.imageReferencePointsForDocType("Baptism")); },
            "[(100.5, 200.25), (1600, 210), (0, 0), (0, 0)]"},
        {"point description", [](auto &m) { return describe(m.pointDescriptionForDocType("Baptism", 2)); },
            "'Top right'"},
        {"absent point description", [](auto &m) { return describe(m.pointDescriptionForDocType("Baptism", 3)); },
            "''"},
        {"point number out of range", [](auto &m) { return describe(m.pointDescriptionForDocType("Baptism", 5)); },
            "''"},
        {"identifier location", [](auto &m) { return describe(QList<QPointF>{m.identifierRectLocation()}); },
            "[(12.5, 30)]"},
        {"identifier size with an empty height", [](auto &m) { return describe(m.identifierRectSize()); }, "0 x 0"},
        {"project overview", [](auto &m) { return describe(m.projectInfoOverviewWithProjectId("P100")); },
            "'Baptisms and burials'"},
        {"overview of a missing project", [](auto &m) { return describe(m.projectInfoOverviewWithProjectId("P9")); },
            "none"},
        {"help link by row key", [](auto &m) { return describe(m.helpLinkUlrByConfigRowId(1000)); },
            "'https://help.example/parish'"},
        {"help link is not found by the row id", [](auto &m) { return describe(m.helpLinkUlrByConfigRowId(100)); },
            "none"},
        {"rectangle by row id", [](auto &m) { return describe(m.lineCoordByConfigRowId(110)); }, "(0, 100, 200 x 30)"},
        {"data property name", [](auto &) { return describe(VUKCConfigManager::createDataPropertyName("Field Name")); },
            "'FieldName'"},
        {"data property name keeps ASCII letters and digits only",
            [](auto &) { return describe(VUKCConfigManager::createDataPropertyName("Größe (kg) #2")); }, "'Grekg2'"},
        {"data property name of none",
            [](auto &) { return describe(VUKCConfigManager::createDataPropertyName(QString())); }, "''"},
        {"attribute of no record", [](auto &m) { return describe(m.attributeForDataRow(nullptr, "type", 1)); }, "none"},
        {"single value of an empty dictionary",
            [](auto &) { return describe(VUKCConfigManager::singlePropertyFromDictionary({}, "a")); }, "''"},
        {"single value of another letter case",
            [](auto &) {
                // A dictionary with entries but without the exact name gives null, while the empty
                // dictionary above gives an empty text. The queries by row show the same two
                // outcomes.
                return describe(VUKCConfigManager::singlePropertyFromDictionary({{"a", "1"}}, "A"));
            },
            "none"},
        {"try an empty dictionary",
            [](auto &) {
                // An empty dictionary is how a property without values looks, so it counts as a
                // set flag; out goes from false to true.
                bool out = false;
                const bool answer = VUKCConfigManager::tryGetSinglePropertyFromDictionary({}, "a", out);
                return describeTry(answer, out);
            },
            "true, out true"},
        {"try a value yes",
            [](auto &) {
                // The word yes is neither true nor false, so it is rejected and out is reset. In
                // the percent cases below, -3 times 2.5 is -7.5, which is cut to -7 and not
                // rounded down to -8, and a size of 0 gives 0 instead of a division by zero.
                bool out = true;
                const bool answer = VUKCConfigManager::tryGetSinglePropertyFromDictionary({{"a", "yes"}}, "a", out);
                return describeTry(answer, out);
            },
            "false, out false"},
        {"from percent truncates toward zero", [](auto &) { return describe(VUKCConfigManager::fromPercent(-3, 2.5)); },
            "-7"},
        {"from percent", [](auto &) { return describe(VUKCConfigManager::fromPercent(50, 0.5)); }, "25"},
        {"to percent", [](auto &) { return describe(QSizeF(VUKCConfigManager::toPercent(5, 2), 0)); }, "2.5 x 0"},
        {"to percent of a zero size", [](auto &) { return describe(QSizeF(VUKCConfigManager::toPercent(5, 0), 0)); },
            "0 x 0"},
    });
}

// Some queries add what they miss, in memory.
TEST_F(VUKCConfigQueryTest, QueriesAddMissingRecordsInMemory)
{
    // The table helper keeps its manager to itself, so this test builds its own: it needs the data
    // context behind the manager to count records between the queries.
    VUKCConfigManager manager(copyFixture());
    VUKCDataContext *context = manager.configDataContext();
    ASSERT_NE(context, nullptr);

    // The starting count has to be taken before the first query for Burial, since that query
    // changes it. At this point there is one record.
    EXPECT_EQ(context->referencePoints()->allObjectsCount(), 1u);
    EXPECT_EQ(manager.imageSizeForDocType("Burial"), QSizeF(0, 0));
    // The second query in capitals must find the record added by the first one. If the lookup were
    // case sensitive, it would add another, and the count below would be 3 instead of 2.
    EXPECT_EQ(manager.imageSizeForDocType("BURIAL"), QSizeF(0, 0));
    EXPECT_EQ(context->referencePoints()->allObjectsCount(), 2u);
    // The new record yields four points at (0, 0), the same value that fills the unset places of
    // Baptism. The count stays at 2, because this query reuses the record that the size query
    // added.
    EXPECT_EQ(manager.imageReferencePointsForDocType("Burial"), QList<QPointF>(4));
    EXPECT_EQ(context->referencePoints()->allObjectsCount(), 2u);

    // Row 100 has no stored name, so it is made from the header Parish Name by dropping the space.
    // This query must run before the next check, which reads the name from the record to show that
    // the query stored it there.
    EXPECT_EQ(manager.dataPropertyNameWithConfigRowId(100), "ParishName");
    EXPECT_EQ(manager.configRowThowIfNullWithConfigRowId(100)->dataPropertyName(), "ParishName");
}

// With no configuration loaded, asking for values from the batch and project records leaves one
// record of each behind, but asking for the version adds none.
TEST_F(VUKCConfigQueryTest, EmptyConfigurationAddsItsSingleRecords)
{
    VUKCConfigManager manager;
    // The literal gives an empty but not null file name. The manager must still provide a context,
    // otherwise the assertion below ends the test before the pointer is used.
    manager.setConfigFileName(QStringLiteral(""));
    VUKCDataContext *context = manager.configDataContext();
    ASSERT_NE(context, nullptr);

    // The text must be null and not just empty, so a caller can tell that no default form type is
    // set.
    EXPECT_TRUE(manager.defaultDocumentType().isNull());
    EXPECT_EQ(manager.passedPercentToAudit(), 0);
    // Two queries on batch values have run by now, but the count is 1: a second query must not add
    // a second record. The check has to follow them, since it is about their effect.
    EXPECT_EQ(context->batch()->allObjectsCount(), 1u);
    EXPECT_EQ(manager.identifierRectSize(), QSizeF(0, 0));
    EXPECT_EQ(context->projectInfo()->allObjectsCount(), 1u);
    // A QString compared with an empty literal also matches when it is null, so this check does
    // not fix which of the two is returned.
    EXPECT_EQ(manager.configVersion(), "");
    // The version query runs just before this, so a count of 0 shows that it answers without
    // creating a record, unlike the queries above.
    EXPECT_EQ(context->configInfo()->allObjectsCount(), 0u);
}
