#pragma once

#include "VUKCConfigManager.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <optional>

class VUKFieldEntry;
class VUKValidator;

// The rules a project's configuration attaches to a field, applied to a
// cell's entry: what a data-entry section runs when a value is loaded, keyed,
// marked or taken back. The verdict goes into the entry: validation state 1
// (invalid) and a message in the tool tip when a rule fails; the value, the
// marked state and the audit state are never changed, and nothing is stored.
//
// A field's rules are the values of its property "validation" (the value
// names play no part), lower-cased, run in the configuration's order; the
// required rule is found only under the exact name "required". A rule's
// parameters are the values of the field's property named after it; a
// missing one reads as "". Messages are texts of the default strings table
// filled in one pass, so a value holding "%@" stays as it is.
//
// Overridden (state 2) and marked (blank or illegible) cells are never judged.
// A pattern of a "regexmatch" rule that does not compile, or that is given up
// as too costly, cannot judge the value: the rule passes and the cause is
// logged. The built-in date pattern (no "date" property) is "MM-dd-yyyy",
// month first, shown as "mm-dd-yyyy".
//
// Used on the main thread; the configuration manager and the validator are
// lent and must outlive this object.
class VUKFieldValidation {
public:
    enum Grid { HeaderGrid = 0, DetailsGrid = 1 };

    // The other fields of the document, as the asking section holds them.
    class Fields {
    public:
        virtual ~Fields() = default;
        // The entries of the section's header row, in any order.
        virtual QList<const VUKFieldEntry *> headerEntries() const = 0;
        // The number of record rows (the new row not counted).
        virtual qsizetype detailRowCount() const = 0;
        // The value of the entry in record row `row` under the details column
        // whose header title is `title` (exactly); none when there is no such
        // column or entry.
        virtual std::optional<QString> detailValue(qsizetype row, const QString &title) const = 0;
    };

    // A failing rule's message: a key of the default strings table and its
    // arguments.
    struct Message {
        QString key;
        QVariantList arguments;
    };

    VUKFieldValidation(VUKCConfigManager &configManager, VUKValidator &validator);

    // The rules that need only the cell's own value, for a field of the
    // form type `docType`; the entry's imageColumn is the field's order.
    void validateFieldEntry(VUKFieldEntry &entry, Grid grid, const QString &docType) const;
    // The rules that compare the value with other fields of the document;
    // `row` is the record row's index (0 for the header grid). An empty value
    // is left as it is.
    void validateEntryUsingOthers(
        VUKFieldEntry &entry, Grid grid, std::int64_t row, const QString &docType, const Fields &fields) const;

    // A message's text: the key's text in the default strings table (the key
    // itself when the table lacks it) with its "%@" places filled.
    static QString messageText(const Message &message);

private:
    struct Rules;

    VUKCConfigManager &m_configManager;
    VUKValidator &m_validator;
};
