#pragma once

#include <QString>
#include <QVariant>

// The input rule of number fields: a text being typed is accepted when it is
// digits, or (with floats allowed) digits, an optional "." and optional
// digits ("12." and "12.5", not ".5" or "1,5"). The view wraps it in its own
// validator.
class VUKNumberFormatter {
public:
    bool allowsFloats() const { return m_allowsFloats; }
    void setAllowsFloats(bool allowsFloats) { m_allowsFloats = allowsFloats; }

    // No for the empty text, else whether the whole text has the form above.
    // No replacement text is ever proposed.
    bool isPartialStringValid(
        const QString &partial, QString *newEditingString = nullptr, QString *errorDescription = nullptr) const;
    // The empty text gives the null marker (a QVariant holding nullptr) and
    // true. Otherwise the number the text spells, read independently of the
    // locale (a whole number when floats are not allowed); false with an
    // error text when it spells none.
    bool getObjectValue(QVariant &object, const QString &string, QString *errorDescription = nullptr) const;

private:
    bool m_allowsFloats = true;
};

// The input rule of fields that take no spaces: a text holding spaces is
// refused and the same text without them is proposed instead.
class VUKNonSpaceFormatter {
public:
    // True for a text without spaces (the empty text included); false for one
    // holding spaces, with the text without them as the proposal.
    bool isPartialStringValid(
        const QString &partial, QString *newEditingString = nullptr, QString *errorDescription = nullptr) const;
    // Always true: the object is the text.
    bool getObjectValue(QVariant &object, const QString &string, QString *errorDescription = nullptr) const;
    QString stringForObjectValue(const QVariant &object) const;
};

// The key rule of the page-number field, which takes only digits, given the
// text, the insertion point and the key pressed.
namespace VUKNumbersText {

enum class Key { Enter, Tab, LeftArrow, RightArrow, Backspace, ForwardDelete, Character };

struct Decision {
    enum Action { HandleAsUsual, Ignore, Replace } action = HandleAsUsual;
    // With Replace: the new text and insertion point.
    QString text;
    qsizetype insertionPoint = 0;
};

// Enter, Tab and the arrows as usual. A digit 1-9 (or 0 anywhere but at the
// start) replaces a leading zero when typed after it, else is typed as
// usual. Backspace and Forward Delete leave "1" in a text of fewer than two
// characters. Any other key is ignored.
Decision decisionForKey(const QString &text, qsizetype insertionPoint, Key key, QChar character = {});

} // namespace VUKNumbersText
