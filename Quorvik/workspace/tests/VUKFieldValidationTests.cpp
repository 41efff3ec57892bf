// Field validation: every rule with a passing and a failing value, the order
// rules run in, and the rules that compare a value with other fields.
#include "VUKBundle.h"
#include "VUKFieldEntry.h"
#include "VUKFieldValidation.h"
#include "VUKKeyingTestConfiguration.h"
#include "VUKValidator.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Bound by reference, which reads nothing yet, so it holds even if DocType itself is initialised
// later.
const QString &kValidationDoc = VUKKeyingTestConfiguration::DocType;

// One configured value of a rule, such as numRange, lowRange, 1. The property's spelling can
// differ from the rule's: the rule numrange reads numRange.
struct Parameter {
    QString property, name, value;
};

// Each test gets its own dictionaries and an empty configuration. column() adds a column with its
// rules and returns its order, entry() puts that order and a value into an entry, and validated()
// runs the per-field rules on it. The order is thus the link between a value and its rules, and a
// test has to create its column before it validates anything.
class VUKFieldValidationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The dictionaries are written before the validator is given the folder. Both the shared
        // and the user path point to it, so no dictionary outside the test takes part.
        write("names.dic", "<Dictionary><w>Smith</w><w>Mary</w></Dictionary>");
        write("counties.rel",
            "<Dictionary type=\"rel\"><Rel><A>Salem</A><B>Essex</B></Rel>"
            "<Rel><A>Boston</A><B>Suffolk</B></Rel></Dictionary>");
        validator.setDictionaryPath(folder.path());
        validator.setUserDictionaryPath(folder.path());
    }

    void write(const QString &name, const QByteArray &data)
    {
        QFile file(folder.filePath(name));
        // A failed ASSERT returns from this helper only and not from the test, which is also why
        // the helper returns void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // A record column with these rules and parameters; answers its order.
    qint64 column(const QStringList &rules, const QList<Parameter> &parameters = {})
    {
        // Two numbers are in play: the row id configures the rules, while the order, counted from
        // 0, is what an entry carries. The helpers that build entries take the order.
        const qint64 id = config.addColumn(QStringLiteral("Column%1").arg(m_columns));
        config.setRules(id, rules);
        for (const Parameter &p : parameters)
            config.setParameter(id, p.property, p.name, p.value);
        // addColumn is not told the position, so this count has to agree with the number of
        // columns the configuration holds. The first call returns 0.
        return m_columns++;
    }

    VUKFieldEntry entry(qint64 order, const QString &value)
    {
        VUKFieldEntry e;
        e.setImageColumn(order);
        e.setValue(value);
        return e;
    }

    // The entry after per-field validation of a record cell.
    VUKFieldEntry validated(qint64 order, const QString &value)
    {
        VUKFieldEntry e = entry(order, value);
        // Validation writes the state and the tool tip into the entry itself, so the copy made
        // here is what the caller gets back.
        validation.validateFieldEntry(e, VUKFieldValidation::DetailsGrid, kValidationDoc);
        return e;
    }

    static QString text(const QString &key, const QVariantList &arguments = {})
    {
        // Expected texts go through the same formatting as the real messages, so the tests fix the
        // key and its arguments and not the wording. That a key has a text at all is checked
        // separately below.
        return VUKFieldValidation::messageText({key, arguments});
    }

    QTemporaryDir folder;
    VUKKeyingTestConfiguration config;
    VUKValidator validator;
    // Built from the two members above, so it has to stay declared after them.
    VUKFieldValidation validation{config.manager(), validator};

private:
    qint64 m_columns = 0;
};

TEST_F(VUKFieldValidationTest, EveryRulePassesAGoodValueAndFailsABadOne)
{
    struct Case {
        QString rule;
        QList<Parameter> parameters;
        // Many pairs sit right at a limit. In numrange 1 to 10 the 10 passes and 12 fails, and
        // yearbetween accepts its upper year 1910 but not 1911. The before, after, less and
        // greater rules are strict: 1900 is neither before nor after 1900, and 18 is neither less
        // nor greater than 18.
        QString good, bad;
        // The message the bad value must leave, with its arguments in order. Where the value is an
        // argument it comes first, followed by the configured limits or format.
        QString key;
        QVariantList arguments;
    };
    // Some values show a rule's tolerance. Dictionary words match whatever their case, so smith
    // finds Smith; the name rule lets the initial in "J. Smith" pass; 228m counts as months, and
    // 228 / 12 = 19 years is above 18. The last row shows that the rule's own name may be written
    // in capitals.
    const Case cases[] = {
        {"dictionary", {{"dictionary", "dictionary", "names"}}, "smith", "Jones", "NotInDictionary",
            {"Jones", "names"}},
        {"name", {{"name", "dictionary", "names"}}, "J. Smith", "Mary Sm1th", "NotInDictionary",
            {"Mary Sm1th", "names"}},
        {"numrange", {{"numRange", "lowRange", "1"}, {"numRange", "highRange", "10"}}, "10", "12", "NotInIntRange",
            {"1", "10"}},
        {"integer", {}, "-42", "4x", "NotAnInteger", {"4x"}},
        {"age", {}, "1 1/2", "100", "BadAge", {"100"}},
        // The built-in pattern reads the month first ("45" is no month).
        {"date", {}, "03-05-1900", "45-05-1900", "BadDate", {"45-05-1900", "mm-dd-yyyy"}},
        {"date", {{"date", "format", "dd MMMM yyyy"}}, "05 March 1900", "March 5", "BadDate",
            {"March 5", "dd MMMM yyyy"}},
        {"year", {}, "1900", "19x0", "BadYear", {"19x0"}},
        {"year", {{"year", "format", "yy"}}, "00", "1900x", "BadYear", {"1900x"}},
        {"yearbetween", {{"yearbetween", "year1", "1900"}, {"yearbetween", "year2", "1910"}}, "1910", "1911",
            "BadYearBetween", {"1911", "1900", "1910"}},
        {"datebetween", {{"datebetween", "date1", "1/1/1900"}, {"datebetween", "date2", "12/31/1900"}}, "3-5-1900",
            "1/1/1901", "BadDateBetween", {"1/1/1901", "1/1/1900", "12/31/1900"}},
        {"yearbefore", {{"yearbefore", "year", "1900"}}, "1899", "1900", "BadYearBefore", {"1900", "1900"}},
        {"yearafter", {{"yearafter", "year", "1900"}}, "1901", "1900", "BadYearAfter", {"1900", "1900"}},
        {"datebefore", {{"datebefore", "date", "3/5/1900"}}, "3/4/1900", "3/5/1900", "BadDateBefore",
            {"3/5/1900", "3/5/1900"}},
        {"dateafter", {{"dateafter", "date", "3/5/1900"}}, "March 06, 1900", "3/4/1900", "BadDateAfter",
            {"3/4/1900", "3/5/1900"}},
        {"regexmatch", {{"regexmatch", "pattern", "^[A-Z]\\d$"}}, "A1", "AA", "BadPattern", {"AA"}},
        {"ageless", {{"ageless", "age", "18"}}, "17", "18", "BadAgeLess", {"18", "18"}},
        {"agegreater", {{"agegreater", "age", "18"}}, "228m", "18", "BadAgeGreater", {"18", "18"}},
        {"datatype", {{"dataType", "dataType", "Numeric"}}, "12", "1.5", "BadDataTypeNum", {"1.5"}},
        {"datatype", {{"dataType", "dataType", "string"}}, "ab", "a", "BadDataTypeString", {"a"}},
        {"datatype", {{"dataType", "dataType", "date"}}, "2001-03-24 10:45:32 +0600", "2001-03-24", "BadDataTypeDate",
            {"2001-03-24"}},
        {"DICTIONARY", {{"dictionary", "dictionary", "names"}}, "Mary", "Ann", "NotInDictionary", {"Ann", "names"}},
    };
    for (const Case &c : cases) {
        // A new column per case keeps the rules and parameters of one case from judging the next.
        const qint64 order = column({c.rule}, c.parameters);
        const VUKFieldEntry good = validated(order, c.good);
        EXPECT_EQ(good.validationState(), VUKFieldEntry::Valid)
            << c.rule.toStdString() << " " << c.good.toStdString() << ": " << good.toolTip().toStdString();
        // A valid value whose original does not differ leaves no tool tip.
        EXPECT_EQ(good.toolTip(), QStringLiteral("")) << c.rule.toStdString();
        const VUKFieldEntry bad = validated(order, c.bad);
        EXPECT_EQ(bad.validationState(), VUKFieldEntry::Invalid) << c.rule.toStdString() << " " << c.bad.toStdString();
        EXPECT_EQ(bad.toolTip(), text(c.key, c.arguments)) << c.rule.toStdString();
    }
}

TEST_F(VUKFieldValidationTest, RulesThatCannotFailOrAreUnknownLeaveTheValueValid)
{
    // The trailing space in "required " keeps it from being the required rule, and currency is a
    // data type that refuses none of these values. All five rules stand on one column, so a
    // failure of any of them would show.
    const qint64 order = column({"namebetween", "inorder", "required ", "spelling", "datatype"},
        {{"dataType", "dataType", "currency"}, {"namebetween", "fieldtop", "A"}});
    for (const char *value : {"x", "zzz", "12"})
        EXPECT_EQ(validated(order, value).validationState(), VUKFieldEntry::Valid) << value;
    // A column without any rule accepts whatever is typed.
    const qint64 plain = column({});
    EXPECT_EQ(validated(plain, "anything").validationState(), VUKFieldEntry::Valid);
}

// A configured pattern that does not compile or backtracks without end
// cannot judge: the value passes (and the cause is logged), at once.
TEST_F(VUKFieldValidationTest, APatternThatCannotJudgeLetsTheValuePass)
{
    // The group and the character class are both left open, so this pattern cannot compile.
    const qint64 invalid = column({"regexmatch"}, {{"regexmatch", "pattern", "([A-Z"}});
    // The nested repeats can divide 40 letters a in 2^39 ways. With a "!" at the end none of them
    // matches, and a backtracking engine could try them all unless a limit stops it.
    const qint64 catastrophic = column({"regexmatch"}, {{"regexmatch", "pattern", "^(a+)+$"}});
    const qint64 missing = column({"regexmatch"});
    EXPECT_EQ(validated(invalid, "A1").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(validated(catastrophic, QString(40, u'a') + u'!').validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(validated(catastrophic, QString(40, u'a')).validationState(), VUKFieldEntry::Valid);
    // The same pattern still judges where it can: "b" fails at the first character, so the
    // leniency covers only matches without a verdict.
    EXPECT_EQ(validated(catastrophic, "b").validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(validated(missing, "anything").validationState(), VUKFieldEntry::Valid);
}

// A value that is not wholly a whole number is out of every range, the
// range holding 0 included.
TEST_F(VUKFieldValidationTest, NumericRangesRefuseWhatIsNoWholeNumber)
{
    // A failed conversion commonly gives 0, which lies inside this range, so "abc" would pass if
    // the result were used without checking that the conversion succeeded.
    const qint64 zeroToTen = column({"numrange"}, {{"numRange", "lowRange", "0"}, {"numRange", "highRange", "10"}});
    // Reading only the leading digits would turn "12abc" into 12, which lies within 1 to 20.
    const qint64 oneToTwenty = column({"numrange"}, {{"numRange", "lowRange", "1"}, {"numRange", "highRange", "20"}});
    // These are the smallest and largest signed 64-bit values, and both limits belong to the
    // range. One more than the largest overflows and has to be refused, not cut down to the limit.
    const qint64 limits = column({"numrange"},
        {{"numRange", "lowRange", "-9223372036854775808"}, {"numRange", "highRange", "9223372036854775807"}});
    EXPECT_EQ(validated(zeroToTen, "abc").validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(validated(zeroToTen, "0").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(validated(oneToTwenty, "12abc").validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(validated(limits, "9223372036854775807").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(validated(limits, "-9223372036854775808").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(validated(limits, "9223372036854775808").validationState(), VUKFieldEntry::Invalid);
}

TEST_F(VUKFieldValidationTest, RulesRunInConfigurationOrderAndTheLastFailureShows)
{
    const QList<Parameter> range{{"numRange", "lowRange", "1"}, {"numRange", "highRange", "10"}};
    // "abc" breaks both rules. Each failure overwrites the message before it, so the order in
    // which the rules are configured decides what the user reads.
    const qint64 integerFirst = column({"integer", "numrange"}, range);
    const qint64 rangeFirst = column({"numrange", "integer"}, range);
    EXPECT_EQ(validated(integerFirst, "abc").toolTip(), text("NotInIntRange", {"1", "10"}));
    EXPECT_EQ(validated(rangeFirst, "abc").toolTip(), text("NotAnInteger", {"abc"}));
}

TEST_F(VUKFieldValidationTest, RequiredFields)
{
    const qint64 order = column({"required", "integer"});
    // The text cue belongs to the column's configuration row, whose id is looked up from the form
    // type, the table, the order and the row type.
    config.manager().addSinglePropertyByconfigRowId(config.manager().configRowIdForDocType(kValidationDoc,
                                                        VUKCConfigTableTypeTable, order, VUKCConfigRowTypeColumn),
        "useTextCue", "true");
    VUKFieldEntry empty = validated(order, "");
    // The empty value gets the message of the required rule although integer comes after it. The
    // cue stays off even though the column asks for it; there is no text that could show it.
    EXPECT_EQ(empty.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(empty.toolTip(), text("RequiredField"));
    EXPECT_FALSE(empty.useValidationTextCue());

    VUKFieldEntry blank = entry(order, "");
    // Marking the cell blank answers the requirement, so the same empty value is now valid.
    blank.setMarkedState(VUKFieldEntry::MarkedBlank);
    validation.validateFieldEntry(blank, VUKFieldValidation::DetailsGrid, kValidationDoc);
    EXPECT_EQ(blank.validationState(), VUKFieldEntry::Valid);

    const VUKFieldEntry keyed = validated(order, "x");
    EXPECT_EQ(keyed.validationState(), VUKFieldEntry::Invalid);
    EXPECT_TRUE(keyed.useValidationTextCue());

    // Only the exact name makes a field required.
    const qint64 upper = column({"Required"});
    // Unlike DICTIONARY above, which works in capitals, this name is compared exactly.
    EXPECT_EQ(validated(upper, "").validationState(), VUKFieldEntry::Valid);
}

TEST_F(VUKFieldValidationTest, OverriddenAndMarkedCellsAreNeverJudged)
{
    const qint64 order = column({"integer"});
    VUKFieldEntry overridden = entry(order, "abc");
    overridden.setValidationState(VUKFieldEntry::Overridden);
    // The original differs from the value only in case, which does not count as a difference, so
    // no tool tip appears.
    overridden.setOriginalValue("ABC");
    validation.validateFieldEntry(overridden, VUKFieldValidation::DetailsGrid, kValidationDoc);
    EXPECT_EQ(overridden.validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(overridden.toolTip(), QStringLiteral(""));

    // One different letter is enough for the original to be shown. The state is kept on this
    // second run, but the tool tip is worked out again.
    overridden.setOriginalValue("abd");
    validation.validateFieldEntry(overridden, VUKFieldValidation::DetailsGrid, kValidationDoc);
    EXPECT_EQ(overridden.validationState(), VUKFieldEntry::Overridden);
    EXPECT_EQ(overridden.toolTip(), QStringLiteral("abd"));

    VUKFieldEntry illegible = entry(order, "abc");
    illegible.setValidationState(VUKFieldEntry::Invalid);
    illegible.setMarkedState(VUKFieldEntry::MarkedIllegible);
    validation.validateFieldEntry(illegible, VUKFieldValidation::DetailsGrid, kValidationDoc);
    EXPECT_EQ(illegible.validationState(), VUKFieldEntry::Invalid);
}

TEST_F(VUKFieldValidationTest, AnOriginalValueThatDiffersIsShownBeforeTheMessage)
{
    const qint64 order = column({"integer"});
    // "%@" has the form of a format placeholder. It arrives here as part of an argument and not of
    // the message's own pattern.
    VUKFieldEntry e = entry(order, "4x%@");
    e.setOriginalValue("42");
    validation.validateFieldEntry(e, VUKFieldValidation::DetailsGrid, kValidationDoc);
    // The original and the message are joined by " | ".
    EXPECT_EQ(e.toolTip(), QStringLiteral("42 | ") + text("NotAnInteger", {"4x%@"}));

    VUKFieldEntry valid = entry(order, "43");
    // 43 passes the rule, so the original stands alone, without the separator.
    valid.setOriginalValue("42");
    validation.validateFieldEntry(valid, VUKFieldValidation::DetailsGrid, kValidationDoc);
    EXPECT_EQ(valid.toolTip(), QStringLiteral("42"));
}

TEST_F(VUKFieldValidationTest, FormTypesWithoutEntryFieldsAndFieldsWithoutRulesStayValid)
{
    const qint64 order = column({"integer"});
    VUKFieldEntry e = entry(order, "abc");
    // The old state and tool tip are set on purpose: only then does the result show that
    // validation resets them and does not simply skip the entry.
    e.setValidationState(VUKFieldEntry::Invalid);
    e.setToolTip("old");
    validation.validateFieldEntry(e, VUKFieldValidation::DetailsGrid, "Undefined");
    EXPECT_EQ(e.validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(e.toolTip(), QStringLiteral(""));

    // The header grid reads the single section's rows.
    const qint64 header = config.addHeaderField("Town");
    config.setRules(header, {"integer"});
    // Order 0 exists in both grids, as the header field and as the column above. The grid passed
    // to validation decides which of the two rows supplies the rules.
    VUKFieldEntry town = entry(0, "abc");
    validation.validateFieldEntry(town, VUKFieldValidation::HeaderGrid, kValidationDoc);
    EXPECT_EQ(town.validationState(), VUKFieldEntry::Invalid);
}

TEST_F(VUKFieldValidationTest, EveryMessageKeyIsInTheStringsTable)
{
    for (const char *key : {"RequiredField", "NotInDictionary", "NotInIntRange", "NotAnInteger", "BadAge", "BadDate",
             "BadYear", "BadYearBetween", "BadDateBetween", "BadYearBefore", "BadYearAfter", "BadDateBefore",
             "BadDateAfter", "BadPattern", "BadAgeLess", "BadAgeGreater", "BadDataTypeNum", "BadDataTypeString",
             "BadDataTypeDate", "BadStringBetween", "BadAgeOnDate", "BadAgeForImmgYear", "BadRelation"}) {
        // EmptyText makes a missing key come back as an empty string, so a gap in the table fails
        // here and not in front of a user.
        EXPECT_FALSE(VUKBundle::text(key, VUKBundle::MissingKey::EmptyText).isEmpty()) << key;
    }
}

// The other fields of a document: header entries and record rows by title.
class FakeFields : public VUKFieldValidation::Fields {
public:
    // Tests fill both members directly: the header as entries, each record as a map from column
    // title to value.
    QList<VUKFieldEntry> header;
    QList<QHash<QString, QString>> rows;

    // The pointers refer to elements of header and hold only until that list changes.
    QList<const VUKFieldEntry *> headerEntries() const override
    {
        QList<const VUKFieldEntry *> entries;
        // The loop has to bind by reference; the address of a copy would be dead after each round.
        for (const VUKFieldEntry &e : header)
            entries.append(&e);
        return entries;
    }
    qsizetype detailRowCount() const override { return rows.size(); }
    // A missing title gives nullopt, which is not the same as a value that is empty. The row must
    // exist, so callers check detailRowCount() first.
    std::optional<QString> detailValue(qsizetype row, const QString &title) const override
    {
        const auto it = rows.at(row).constFind(title);
        return it == rows.at(row).cend() ? std::nullopt : std::optional<QString>(*it);
    }
};

// Runs only the rules that need other fields. The row argument says which record supplies the
// neighbouring values; the header is shared by all rows.
class VUKCrossFieldValidationTest : public VUKFieldValidationTest {
protected:
    VUKFieldEntry crossValidated(qint64 order, const QString &value, std::int64_t row = 0)
    {
        VUKFieldEntry e = entry(order, value);
        // The per-field rules are not run here, so the state and tool tip come from this one call.
        validation.validateEntryUsingOthers(e, VUKFieldValidation::DetailsGrid, row, kValidationDoc, fields);
        return e;
    }

    // Entries 0 and 1 form one pair, a field's name and its value, so the header can answer for
    // one field at a time.
    void setHeader(const QString &h0, const QString &h1)
    {
        fields.header.clear();
        VUKFieldEntry name = entry(0, h0), value = entry(1, h1), other = entry(2, "ignored");
        // Added in reverse and with an unrelated entry in front, so a lookup by list position
        // would fail; only the image column identifies an entry.
        fields.header = {other, value, name};
    }

    FakeFields fields;
};

TEST_F(VUKCrossFieldValidationTest, Relations)
{
    // itema and itemb name the two fields to compare. The dictionary holds the pairs Salem with
    // Essex and Boston with Suffolk.
    const qint64 order = column({"relation"},
        {{"relation", "itema", "Town"}, {"relation", "itemb", "County"}, {"relation", "dictionary", "counties"}});
    // Row 0 joins Salem to Suffolk, which is no pair. Row 1 has a Town but no County.
    fields.rows = {{{"Town", "Salem"}, {"County", "Suffolk"}}, {{"Town", "Boston"}}};
    const VUKFieldEntry wrong = crossValidated(order, "Suffolk", 0);
    EXPECT_EQ(wrong.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(wrong.toolTip(), text("BadRelation", {"Town", "Salem", "County", "Suffolk"}));

    // "County" is empty in the header and in row 1: its own text is B.
    const VUKFieldEntry ownText = crossValidated(order, "x", 1);
    // The text used for B is the parameter's own, "County", which no pair in the dictionary
    // contains, and the value stays valid.
    EXPECT_EQ(ownText.validationState(), VUKFieldEntry::Valid);

    // The header answers first: H0 names the field, H1 holds its value.
    setHeader("town", "Boston");
    // Row 0 still says Salem, but the header's Boston wins, and Boston with Suffolk is a pair. The
    // header wrote "town", so field names match whatever their case.
    EXPECT_EQ(crossValidated(order, "Suffolk", 0).validationState(), VUKFieldEntry::Valid);
    // Only the record changes. The header still says Boston, and Boston with Essex is no pair.
    fields.rows[0]["County"] = "Essex";
    EXPECT_EQ(crossValidated(order, "Essex", 0).validationState(), VUKFieldEntry::Invalid);
    // Salem with Essex is a pair again, found under yet another spelling of the name.
    setHeader("TOWN", "Salem");
    EXPECT_EQ(crossValidated(order, "Essex", 0).validationState(), VUKFieldEntry::Valid);
}

TEST_F(VUKCrossFieldValidationTest, StringsBetweenTheFirstAndLastRecordsOrTwoHeaderFields)
{
    // Top and bottom name the same field: the top is read from the first record and the bottom
    // from the last. Case has to be ignored here, because lower-case letters sort after capitals
    // and Baker would otherwise come before "adams".
    const qint64 records = column({"stringbetween"},
        {{"stringbetween", "fieldtop", "Surname"}, {"stringbetween", "fieldbottom", "Surname"},
            {"stringbetween", "ignorecase", "true"}});
    fields.rows = {{{"Surname", "adams"}}, {{"Surname", "Brown"}}, {{"Surname", "Clark"}}};
    EXPECT_EQ(crossValidated(records, "Baker").validationState(), VUKFieldEntry::Valid);
    // Davis sorts after Clark, the last record's surname. Brown in the middle record plays no
    // part.
    const VUKFieldEntry late = crossValidated(records, "Davis");
    EXPECT_EQ(late.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(late.toolTip(), text("BadStringBetween", {"Davis", "adams", "Clark"}));

    const qint64 header
        = column({"stringbetween"}, {{"stringbetween", "fieldtop", "From"}, {"stringbetween", "fieldbottom", "To"}});
    // No record has a From or To column, so the header is the one source. Any non-empty text sorts
    // after an empty bottom, which is why Baker fails.
    setHeader("from", "Adams");
    // Only H0's name has a value in the header: the bottom is "".
    EXPECT_EQ(crossValidated(header, "Baker").toolTip(), text("BadStringBetween", {"Baker", "Adams", ""}));
}

TEST_F(VUKCrossFieldValidationTest, AgeOnADateAndImmigrationYears)
{
    // The reference date may be written out, as here, or be the name of a field, as in the second
    // column below.
    const qint64 age = column(
        {"ageondate"}, {{"ageondate", "refdate", "1900-03-05 10:00:00 +0000"}, {"ageondate", "fieldbday", "Birth"}});
    // From 5 March 1860 to 5 March 1900 is exactly 40 years, so 40 fits on the birthday itself and
    // 41 does not.
    fields.rows = {{{"Birth", "3/5/1860"}, {"Immigrated", "1879"}, {"Census", "1900"}}};
    EXPECT_EQ(crossValidated(age, "40").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(
        crossValidated(age, "41").toolTip(), text("BadAgeOnDate", {"41", "3/5/1860", "1900-03-05 10:00:00 +0000"}));

    const qint64 fromField
        = column({"ageondate"}, {{"ageondate", "refdate", "Census date"}, {"ageondate", "fieldbday", "Birth"}});
    // One day before the birthday the age is still 39. The two dates are written in different
    // styles and are compared as dates.
    fields.rows[0]["Census date"] = "March 04, 1900";
    EXPECT_EQ(crossValidated(fromField, "40").validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(crossValidated(fromField, "39").validationState(), VUKFieldEntry::Valid);

    // 1900 - 1879 = 21 years since immigration. At 21 the person was born in the year of arrival;
    // at 20 the birth would fall after it.
    const qint64 immigration = column({"immigrationyearage"},
        {{"immigrationyearage", "refyear", "1900"}, {"immigrationyearage", "fieldimmgyear", "Immigrated"}});
    EXPECT_EQ(crossValidated(immigration, "21").validationState(), VUKFieldEntry::Valid);
    EXPECT_EQ(crossValidated(immigration, "20").toolTip(), text("BadAgeForImmgYear", {"20", "1900", "1879"}));
    const qint64 refFromField = column({"immigrationyearage"},
        {{"immigrationyearage", "refyear", "Census"}, {"immigrationyearage", "fieldimmgyear", "Immigrated"}});
    // The message shows the year found in the Census field, not the name of that field.
    EXPECT_EQ(crossValidated(refFromField, "20").toolTip(), text("BadAgeForImmgYear", {"20", "1900", "1879"}));
}

TEST_F(VUKCrossFieldValidationTest, EmptyOverriddenAndMarkedCellsAreLeftAsTheyAre)
{
    // Salem and Suffolk name no field, so they stand for themselves. They are no pair, so the rule
    // fails whenever it really runs.
    const qint64 order = column({"relation"},
        {{"relation", "itema", "Salem"}, {"relation", "itemb", "Suffolk"}, {"relation", "dictionary", "counties"}});
    VUKFieldEntry empty = entry(order, "");
    // An invalid state and a tool tip are set first so that any reset would show. The per-field
    // pass clears such leftovers; this pass must leave an empty cell untouched.
    empty.setValidationState(VUKFieldEntry::Invalid);
    empty.setToolTip("kept");
    validation.validateEntryUsingOthers(empty, VUKFieldValidation::DetailsGrid, 0, kValidationDoc, fields);
    EXPECT_EQ(empty.validationState(), VUKFieldEntry::Invalid);
    EXPECT_EQ(empty.toolTip(), QStringLiteral("kept"));

    VUKFieldEntry overridden = entry(order, "x");
    // The text "x" would be refused by the rule, so a state that is still Overridden shows that
    // the rule did not change it.
    overridden.setValidationState(VUKFieldEntry::Overridden);
    validation.validateEntryUsingOthers(overridden, VUKFieldValidation::DetailsGrid, 0, kValidationDoc, fields);
    EXPECT_EQ(overridden.validationState(), VUKFieldEntry::Overridden);

    // With no rows, the named fields give "" and then their own texts.
    EXPECT_EQ(crossValidated(order, "x").validationState(), VUKFieldEntry::Invalid);
}

} // namespace
