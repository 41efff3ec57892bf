/*
 * Judges a keyed value by the rules its configuration row names and writes the verdict and message
 * into the entry. Two passes read the same rule list: validateFieldEntry() runs the rules that
 * need the value alone, validateEntryUsingOthers() those that also read other fields. Each pass
 * has a table from lower-cased rule name to a function that returns a message on failure and
 * nothing on success. FieldRow fetches a rule's parameters, NamedFields the values of other
 * fields, and the checks themselves are the validator's or small ones here.
 */
#include "VUKFieldValidation.h"

#include "VUKBundle.h"
#include "VUKCConfigRow.h"
#include "VUKCProperty.h"
#include "VUKCValue.h"
#include "VUKFieldEntry.h"
#include "VUKStringExtensions.h"
#include "VUKStringFormat.h"
#include "VUKValidator.h"

#include <QCollator>
#include <QHash>

#include <functional>
#include <type_traits>
#include <utility>

namespace {

const QString kCulture = QStringLiteral("en_US");

using Message = VUKFieldValidation::Message;
using VUKStringExtensions::tryParseInteger;

// The configuration row of one field and the properties it reads.
class FieldRow {
public:
    // The header grid is configured in the lines of the single table, any other grid in the
    // columns of the record table; the order picks the line or column.
    FieldRow(VUKCConfigManager &config, const QString &docType, VUKFieldValidation::Grid grid, qint64 order)
        : m_config(config),
          m_docType(docType),
          m_table(grid == VUKFieldValidation::HeaderGrid ? VUKCConfigTableTypeSingle : VUKCConfigTableTypeTable),
          m_rowType(grid == VUKFieldValidation::HeaderGrid ? VUKCConfigRowTypeLine : VUKCConfigRowTypeColumn),
          m_order(order)
    {
    }

    // Tells a missing property from one whose values are empty, which parameter() cannot; the date
    // and year rules choose their default format by it.
    bool hasProperty(const QString &property) const
    {
        return m_config.propertyForDocType(m_docType, m_table, m_order, m_rowType, property).has_value();
    }
    // The value named `name` of the property; "" when either is missing.
    QString parameter(const QString &property, const QString &name) const
    {
        const auto values = m_config.propertyForDocType(m_docType, m_table, m_order, m_rowType, property);
        const QString value = values ? values->value(name) : QString();
        return value.isNull() ? QStringLiteral("") : value;
    }
    QString single(const QString &property) const
    {
        const QString value = m_config.singlePropertyForDocType(m_docType, m_table, m_order, m_rowType, property);
        return value.isNull() ? QStringLiteral("") : value;
    }
    bool flag(const QString &property) const
    {
        return m_config.singleBoolPropertyForDocType(m_docType, m_table, m_order, m_rowType, property);
    }

    // The values of the property "validation" in the configuration's order
    // (those with a name and a value; a later value of a name takes the
    // earlier one's place); none when the field has no such property.
    std::optional<QStringList> ruleNames() const
    {
        const QString name = QStringLiteral("validation");
        const VUKCConfigRowPtr row = m_config.configRowThowIfNullForDocType(m_docType, m_table, m_order, m_rowType);
        if (!row)
            return std::nullopt;
        for (const VUKCPropertyPtr &property : row->properties()) {
            if (property->name().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            QStringList valueNames, rules;
            for (const VUKCValuePtr &value : property->values()) {
                if (value->name().isNull() || value->value().isNull())
                    continue;
                // The values a = integer, b = age, a = date give the rules date, age: the later a
                // replaces the text but keeps the first place, which matters because the last
                // failing rule supplies the message.
                const qsizetype earlier = valueNames.indexOf(value->name());
                if (earlier >= 0) {
                    rules[earlier] = value->value();
                } else {
                    valueNames.append(value->name());
                    rules.append(value->value());
                }
            }
            // Returned at the first property of that name, so a second one is not read. The list
            // may be empty, which is not the same as none: the caller then goes on with no rule to
            // run.
            return rules;
        }
        return std::nullopt;
    }

private:
    VUKCConfigManager &m_config;
    QString m_docType;
    VUKCConfigTableTypes m_table;
    VUKCConfigRowTypes m_rowType;
    qint64 m_order;
};

struct RuleInput {
    const QString &value;
    const FieldRow &row;
    VUKValidator &validator;
};

using Rule = std::function<std::optional<Message>(const RuleInput &)>;

// The key names the message text and the arguments fill its places in order, so a rule's argument
// order must match that text.
std::optional<Message> failIf(bool failed, const QString &key, QVariantList arguments)
{
    if (!failed)
        return std::nullopt;
    return Message{key, std::move(arguments)};
}

bool isInteger(const QString &text)
{
    std::int64_t ignored = 0;
    return tryParseInteger(text, ignored);
}

// A number as far as it reads, from 0 (a text that does not read is 0).
std::int64_t leadingInteger(const QString &text)
{
    std::int64_t value = 0;
    tryParseInteger(text, value);
    return value;
}

bool isInternationalDateTime(const QString &text)
{
    return VUKValidator::readInternationalDateTime(text).has_value();
}

// A rule comparing the value with one parameter, the limit (in the culture
// where the check takes one); its message shows the value and the limit.
template<typename Check>
std::pair<QString, Rule> limitRule(const QString &name, const QString &parameter, Check check, const QString &key)
{
    // The lambda copies its captures because it stays in the static rule table after this call
    // returns. The name serves twice, as the key of the table and as the property whose parameter
    // is read, so it must be lower-case to be found.
    return {name, [=](const RuleInput &in) {
                const QString limit = in.row.parameter(name, parameter);
                bool passes = false;
                // Checks that take a culture and checks that do not share this function; the
                // branch is chosen at compile time, so the other call need not compile for the
                // given check.
                if constexpr (std::is_invocable_v<Check, VUKValidator &, QString, QString, QString>)
                    passes = std::invoke(check, in.validator, in.value, limit, kCulture);
                else
                    passes = std::invoke(check, in.validator, in.value, limit);
                return failIf(!passes, key, {in.value, limit});
            }};
}

// A rule asking for the value between two parameters, both ends included.
template<typename Check>
std::pair<QString, Rule> betweenRule(
    const QString &name, const QString &first, const QString &last, Check check, const QString &key)
{
    return {name, [=](const RuleInput &in) {
                const QString low = in.row.parameter(name, first), high = in.row.parameter(name, last);
                return failIf(!std::invoke(check, in.validator, in.value, low, high), key, {in.value, low, high});
            }};
}

// The rules that need only the cell's own value, by lower-cased name.
const QHash<QString, Rule> &perFieldRules()
{
    // Built once, on the first call, and then shared; the rules therefore keep no state of a cell
    // and take everything through their input.
    static const QHash<QString, Rule> rules{
        {QStringLiteral("dictionary"),
            [](const RuleInput &in) {
                // Without a configured dictionary name the rule passes; the name rule below does
                // the same.
                const QString name = in.row.single(QStringLiteral("dictionary"));
                return failIf(!name.isEmpty() && !in.validator.isDictionaryNamed(name, in.value),
                    QStringLiteral("NotInDictionary"), {in.value, name});
            }},
        {QStringLiteral("name"),
            [](const RuleInput &in) {
                const QString name = in.row.parameter(QStringLiteral("name"), QStringLiteral("dictionary"));
                return failIf(!name.isEmpty() && !in.validator.isValidNames(in.value, name, true, 3),
                    QStringLiteral("NotInDictionary"), {in.value, name});
            }},
        {QStringLiteral("numrange"),
            [](const RuleInput &in) {
                // A value that is no whole number is out of every range.
                const QString low = in.row.parameter(QStringLiteral("numRange"), QStringLiteral("lowRange"));
                const QString high = in.row.parameter(QStringLiteral("numRange"), QStringLiteral("highRange"));
                std::int64_t number = 0;
                // A limit that does not read counts as 0, so with low 1 and no high every value
                // fails. With 1 to 120, the value 130 passes the first comparison and fails the
                // second; the message shows the limits, not the value.
                const bool inRange = tryParseInteger(in.value, number) && leadingInteger(low) <= number
                    && number <= leadingInteger(high);
                return failIf(!inRange, QStringLiteral("NotInIntRange"), {low, high});
            }},
        {QStringLiteral("integer"),
            [](const RuleInput &in) {
                return failIf(!isInteger(in.value), QStringLiteral("NotAnInteger"), {in.value});
            }},
        {QStringLiteral("age"),
            [](const RuleInput &in) {
                return failIf(!in.validator.isValidAge(in.value, kCulture), QStringLiteral("BadAge"), {in.value});
            }},
        {QStringLiteral("date"),
            [](const RuleInput &in) {
                // The shown and the checked format differ only by default: in date patterns MM is
                // the month and mm the minutes, so the check needs capitals while the message
                // shows small letters. A configured format is used for both.
                const bool configured = in.row.hasProperty(QStringLiteral("date"));
                const QString shown = configured ? in.row.parameter(QStringLiteral("date"), QStringLiteral("format"))
                                                 : QStringLiteral("mm-dd-yyyy");
                const QString format = configured ? shown : QStringLiteral("MM-dd-yyyy");
                return failIf(!in.validator.isValidDate(in.value, kCulture, format), QStringLiteral("BadDate"),
                    {in.value, shown});
            }},
        {QStringLiteral("year"),
            [](const RuleInput &in) {
                const QString format = in.row.hasProperty(QStringLiteral("year"))
                    ? in.row.parameter(QStringLiteral("year"), QStringLiteral("format"))
                    : QStringLiteral("yyyy");
                return failIf(!in.validator.isValidYear(in.value, format), QStringLiteral("BadYear"), {in.value});
            }},
        betweenRule(QStringLiteral("yearbetween"), QStringLiteral("year1"), QStringLiteral("year2"),
            &VUKValidator::isYear, QStringLiteral("BadYearBetween")),
        betweenRule(QStringLiteral("datebetween"), QStringLiteral("date1"), QStringLiteral("date2"),
            &VUKValidator::isDate, QStringLiteral("BadDateBetween")),
        limitRule(QStringLiteral("yearbefore"), QStringLiteral("year"), &VUKValidator::isYearBeforeYear,
            QStringLiteral("BadYearBefore")),
        limitRule(QStringLiteral("yearafter"), QStringLiteral("year"), &VUKValidator::isYearAfterYear,
            QStringLiteral("BadYearAfter")),
        limitRule(QStringLiteral("datebefore"), QStringLiteral("date"), &VUKValidator::isDateBeforeDate,
            QStringLiteral("BadDateBefore")),
        limitRule(QStringLiteral("dateafter"), QStringLiteral("date"), &VUKValidator::isDateAfterDate,
            QStringLiteral("BadDateAfter")),
        limitRule(QStringLiteral("ageless"), QStringLiteral("age"), &VUKValidator::isAgeLessThanAge,
            QStringLiteral("BadAgeLess")),
        limitRule(QStringLiteral("agegreater"), QStringLiteral("age"), &VUKValidator::isAgeGreaterThanAge,
            QStringLiteral("BadAgeGreater")),
        {QStringLiteral("regexmatch"),
            [](const RuleInput &in) {
                const QString pattern = in.row.parameter(QStringLiteral("regexmatch"), QStringLiteral("pattern"));
                return failIf(
                    !in.validator.isStringMatchRegex(in.value, pattern), QStringLiteral("BadPattern"), {in.value});
            }},
        {QStringLiteral("datatype"),
            [](const RuleInput &in) -> std::optional<Message> {
                const QString type = in.row.parameter(QStringLiteral("dataType"), QStringLiteral("dataType")).toLower();
                if (type == u"numeric")
                    return failIf(!isInteger(in.value), QStringLiteral("BadDataTypeNum"), {in.value});
                // Text must have at least two characters: "A" fails, "AB" passes.
                if (type == u"string")
                    return failIf(in.value.size() < 2, QStringLiteral("BadDataTypeString"), {in.value});
                if (type == u"date")
                    return failIf(!isInternationalDateTime(in.value), QStringLiteral("BadDataTypeDate"), {in.value});
                // An unknown or missing type judges nothing.
                return std::nullopt;
            }},
    };
    return rules;
}

// The values of the other fields that cross-field rules name by their column
// header text.
class NamedFields {
public:
    // Header fields 0 and 1 are read as a pair: field 0 holds a name, field 1 the value under that
    // name. With "Birthyear" and "1900" there, header("birthyear") gives "1900" and another name
    // gives "". The name is lower-cased here so that header() can compare without regard to case.
    NamedFields(const VUKFieldValidation::Fields &fields, std::int64_t row) : m_fields(fields), m_row(row)
    {
        bool haveH0 = false, haveH1 = false;
        for (const VUKFieldEntry *entry : fields.headerEntries()) {
            if (!haveH0 && entry->imageColumn() == 0) {
                m_h0 = entry->value().toLower();
                haveH0 = true;
            } else if (!haveH1 && entry->imageColumn() == 1) {
                m_h1 = entry->value();
                haveH1 = true;
            }
            if (haveH0 && haveH1)
                break;
        }
    }

    // The header's value of the name: H1 when H0 is the name, else "".
    QString header(const QString &name) const
    {
        // A header without field 0 leaves the name null, and then no name matches, not even an
        // empty one.
        return !m_h0.isNull() && m_h0 == name.toLower() ? nonNull(m_h1) : QStringLiteral("");
    }
    // The header's value, else the value in this record row.
    QString value(const QString &name) const
    {
        const QString fromHeader = header(name);
        if (!fromHeader.isEmpty())
            return fromHeader;
        // A negative row stands for no record row, as does one past the end; both give "" without
        // asking for a detail value.
        return m_row >= 0 && m_fields.detailRowCount() > m_row ? detail(m_row, name) : QStringLiteral("");
    }
    // The value in record row `row`; "" when there is none.
    QString detail(qsizetype row, const QString &name) const
    {
        return nonNull(m_fields.detailValue(row, name).value_or(QString()));
    }
    qsizetype rowCount() const { return m_fields.detailRowCount(); }

private:
    static QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

    const VUKFieldValidation::Fields &m_fields;
    std::int64_t m_row;
    QString m_h0;
    QString m_h1;
};

struct CrossInput {
    const QString &value;
    const FieldRow &row;
    VUKValidator &validator;
    const NamedFields &named;
};

using CrossRule = std::function<std::optional<Message>(const CrossInput &)>;

// The rules that compare the value with other fields, by lower-cased name.
const QHash<QString, CrossRule> &crossFieldRules()
{
    static const QHash<QString, CrossRule> rules{
        {QStringLiteral("stringbetween"),
            [](const CrossInput &in) {
                const QString property = QStringLiteral("stringbetween");
                const QString fieldTop = in.row.parameter(property, QStringLiteral("fieldtop"));
                const QString fieldBottom = in.row.parameter(property, QStringLiteral("fieldbottom"));
                bool ignoreCase = false;
                // A missing or unreadable flag counts as false.
                if (!VUKStringExtensions::tryParseBool(
                        in.row.parameter(property, QStringLiteral("ignorecase")), ignoreCase))
                    ignoreCase = false;
                QString top, bottom;
                // One name for both ends takes the column's first and last record rows as the
                // limits: rows Adams, Baker, Clark give Adams to Clark, and a single row gives the
                // same text twice. Two different names are looked up in the header alone.
                if (fieldTop == fieldBottom) {
                    const qsizetype rows = in.named.rowCount();
                    top = rows > 0 ? in.named.detail(0, fieldTop) : QStringLiteral("");
                    bottom = rows > 0 ? in.named.detail(rows - 1, fieldBottom) : QStringLiteral("");
                } else {
                    top = in.named.header(fieldTop);
                    bottom = in.named.header(fieldBottom);
                }
                return failIf(!in.validator.isString(in.value, top, bottom, ignoreCase),
                    QStringLiteral("BadStringBetween"), {in.value, top, bottom});
            }},
        {QStringLiteral("ageondate"),
            [](const CrossInput &in) {
                const QString refDateText = in.row.parameter(QStringLiteral("ageondate"), QStringLiteral("refdate"));
                const QString birthday
                    = in.named.value(in.row.parameter(QStringLiteral("ageondate"), QStringLiteral("fieldbday")));
                // The parameter is either a date itself or the name of a field that holds one;
                // only a text that does not read as a date is looked up.
                const QString refDate
                    = isInternationalDateTime(refDateText) ? refDateText : in.named.value(refDateText);
                return failIf(!in.validator.isValidAge(in.value, refDate, birthday, kCulture),
                    QStringLiteral("BadAgeOnDate"), {in.value, birthday, refDate});
            }},
        {QStringLiteral("immigrationyearage"),
            [](const CrossInput &in) {
                const QString property = QStringLiteral("immigrationyearage");
                const QString immigrationYear
                    = in.named.value(in.row.parameter(property, QStringLiteral("fieldimmgyear")));
                const QString refYearParameter = in.row.parameter(property, QStringLiteral("refyear"));
                // The same choice for the year: "1910" is used as it stands, a text that is no
                // whole number names a field.
                const QString refYearText
                    = isInteger(refYearParameter) ? refYearParameter : in.named.value(refYearParameter);
                // A year that does not read is judged as 0, while the message shows the text as it
                // was found.
                std::int64_t refYear = 0;
                if (!tryParseInteger(refYearText, refYear))
                    refYear = 0;
                return failIf(!in.validator.isValidImmigrationYear(immigrationYear, refYear, in.value, kCulture),
                    QStringLiteral("BadAgeForImmgYear"), {in.value, refYearText, immigrationYear});
            }},
        {QStringLiteral("relation"),
            [](const CrossInput &in) {
                const QString property = QStringLiteral("relation");
                const QString itemA = in.row.parameter(property, QStringLiteral("itema"));
                const QString itemB = in.row.parameter(property, QStringLiteral("itemb"));
                const QString dictionary = in.row.parameter(property, QStringLiteral("dictionary"));
                QString a = in.named.value(itemA), b = in.named.value(itemB);
                // An item that names no filled field stands for itself, so a relation can compare
                // a field with a fixed word.
                if (a.isEmpty())
                    a = itemA;
                if (b.isEmpty())
                    b = itemB;
                return failIf(!in.validator.isRelatedStringA(a, b, dictionary), QStringLiteral("BadRelation"),
                    {itemA, a, itemB, b});
            }},
    };
    return rules;
}

// Clears the entry's verdict; false, with its state put back, for a cell
// that is never judged (overridden, or marked blank or illegible).
bool clearVerdict(VUKFieldEntry &entry)
{
    // The state is read before it is cleared, since the test below needs the old one. The tool tip
    // is emptied even for a cell that is not judged, so an overridden cell loses its old message.
    const std::int32_t validationState = entry.validationState();
    entry.setValidationState(VUKFieldEntry::Valid);
    entry.setToolTip(QStringLiteral(""));
    if (validationState == VUKFieldEntry::Overridden || entry.markedState() != VUKFieldEntry::NotMarked) {
        entry.setValidationState(validationState);
        return false;
    }
    return true;
}

// Runs the named rules of the table in order; each failure replaces the
// message of the one before.
template<typename Rules, typename Input>
void applyRules(VUKFieldEntry &entry, const QStringList &names, const Rules &rules, const Input &input)
{
    // The names are the field's whole rule list, so those missing from this table are skipped:
    // rules of the other pass, "required" and unknown names.
    for (const QString &name : names) {
        const auto rule = rules.constFind(name.toLower());
        if (rule == rules.cend())
            continue;
        if (const std::optional<Message> failure = (*rule)(input)) {
            // Set on failure and not reset by a later rule that passes, so one failed rule is
            // enough to make the entry invalid.
            entry.setValidationState(VUKFieldEntry::Invalid);
            entry.setToolTip(VUKFieldValidation::messageText(*failure));
        }
    }
}

} // namespace

VUKFieldValidation::VUKFieldValidation(VUKCConfigManager &configManager, VUKValidator &validator)
    : m_configManager(configManager), m_validator(validator)
{
}

QString VUKFieldValidation::messageText(const Message &message)
{
    const QString format = VUKBundle::text(message.key);
    return VUKStringFormat::format(format, message.arguments);
}

void VUKFieldValidation::validateFieldEntry(VUKFieldEntry &entry, Grid grid, const QString &docType) const
{
    // A cell that is not judged skips the rules but still reaches the comparison with the original
    // value. The early returns inside leave the tool tip without that value.
    if (clearVerdict(entry)) {
        if (m_configManager.hasNoEntryFieldsForDocType(docType))
            return;
        const FieldRow row(m_configManager, docType, grid, entry.imageColumn());
        const std::optional<QStringList> rules = row.ruleNames();
        if (!rules)
            return;
        // Read from the configuration each time, since it decides whether an invalid cell is
        // coloured or marked in its text.
        entry.setUseValidationTextCue(row.flag(QStringLiteral("useTextCue")));
        const QString value = entry.value();
        // This rule is in neither table: it must come before the test for an empty value, which
        // ends the pass for an optional field. The name is matched here with its case, unlike in
        // applyRules().
        if (rules->contains(QStringLiteral("required")) && value.isEmpty()) {
            entry.setValidationState(VUKFieldEntry::Invalid);
            // VUKFieldCellColor leaves out the invalid colour when the text cue is on; with the
            // cue off, an empty required cell shows it.
            entry.setUseValidationTextCue(false);
            entry.setToolTip(messageText({QStringLiteral("RequiredField"), {}}));
            return;
        }
        // An empty optional field is valid, so no rule in the table has to handle an empty value.
        if (value.isEmpty())
            return;
        applyRules(entry, *rules, perFieldRules(), RuleInput{value, row, m_validator});
    }

    // Case is ignored: "smith" against the original "Smith" adds nothing. "Smyth" with the message
    // M gets "Smith | M", and without a message just "Smith".
    const QString original = entry.originalValue();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (!original.isEmpty() && collator.compare(original, entry.value()) != 0) {
        const QString toolTip = entry.toolTip();
        entry.setToolTip(
            toolTip.isEmpty() ? original : VUKStringFormat::format(QStringLiteral("%@ | %@"), {original, toolTip}));
    }
}

void VUKFieldValidation::validateEntryUsingOthers(
    VUKFieldEntry &entry, Grid grid, std::int64_t row, const QString &docType, const Fields &fields) const
{
    const QString value = entry.value();
    // An empty value returns before the verdict is cleared, so a failure of the required rule
    // survives this pass. For a filled cell that is judged, clearVerdict() drops the earlier
    // verdict and message, and what remains afterwards is the result of the cross-field rules.
    if (value.isEmpty() || !clearVerdict(entry))
        return;
    const FieldRow fieldRow(m_configManager, docType, grid, entry.imageColumn());
    const std::optional<QStringList> rules = fieldRow.ruleNames();
    if (!rules)
        return;
    entry.setUseValidationTextCue(fieldRow.flag(QStringLiteral("useTextCue")));
    const NamedFields named(fields, row);
    applyRules(entry, *rules, crossFieldRules(), CrossInput{value, fieldRow, m_validator, named});
}
