/*
 * Applies the input rules of text fields: some methods judge a text while it is being typed,
 * others turn a text into a value, and a key rule decides what a pressed key does to the text. The
 * results depend on the arguments alone, apart from the setting that allows floats.
 */
#include "VUKNumberFormatter.h"

#include <QLocale>

namespace {

// Compares with the ASCII digits only, where QChar::isDigit() would also accept digits of other
// scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits, then (with floats) an optional "." and optional digits.
bool isNumberText(const QString &text, bool allowsFloats)
{
    qsizetype i = 0;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    if (i == 0)
        return false;
    if (i == text.size())
        return true;
    if (!allowsFloats || text.at(i) != u'.')
        return false;
    // For "12." the loop has nothing to check and the text passes.
    for (++i; i < text.size(); ++i) {
        if (!isDigit(text.at(i)))
            return false;
    }
    return true;
}

} // namespace

bool VUKNumberFormatter::isPartialStringValid(const QString &partial, QString *, QString *) const
{
    return !partial.isEmpty() && isNumberText(partial, m_allowsFloats);
}

bool VUKNumberFormatter::getObjectValue(QVariant &object, const QString &string, QString *errorDescription) const
{
    if (string.isEmpty()) {
        object = QVariant::fromValue(nullptr);
        return true;
    }
    bool ok = false;
    const QLocale c = QLocale::c();
    // A whole number too large for a qlonglong also clears ok, so it ends in the error below with
    // object untouched.
    const QVariant number = m_allowsFloats ? QVariant(c.toDouble(string, &ok)) : QVariant(c.toLongLong(string, &ok));
    if (!ok) {
        if (errorDescription)
            *errorDescription = QStringLiteral("\u201c%1\u201d is not a number.").arg(string);
        return false;
    }
    object = number;
    return true;
}

bool VUKNonSpaceFormatter::isPartialStringValid(const QString &partial, QString *newEditingString, QString *) const
{
    if (!partial.contains(u' '))
        return true;
    if (newEditingString)
        *newEditingString = QString(partial).remove(u' ');
    return false;
}

bool VUKNonSpaceFormatter::getObjectValue(QVariant &object, const QString &string, QString *) const
{
    object = string;
    return true;
}

QString VUKNonSpaceFormatter::stringForObjectValue(const QVariant &object) const
{
    return object.toString();
}

VUKNumbersText::Decision VUKNumbersText::decisionForKey(
    const QString &text, qsizetype insertionPoint, Key key, QChar character)
{
    switch (key) {
    case Key::Enter:
    case Key::Tab:
    case Key::LeftArrow:
    case Key::RightArrow: return {};
    case Key::Backspace:
    case Key::ForwardDelete:
        // This is the length before the deletion: a lone character becomes "1" instead of leaving
        // the field empty.
        if (text.size() < 2)
            return {Decision::Replace, QStringLiteral("1"), 1};
        return {};
    case Key::Character: break;
    }
    if (!isDigit(character) || (character == u'0' && insertionPoint == 0))
        return {Decision::Ignore, {}, 0};
    // Drops the leading zero and shifts the insertion point back by one to match: "05" with 7
    // typed at 1 becomes "75", with the insertion point again at 1.
    if (insertionPoint > 0 && text.startsWith(u'0')) {
        QString replaced = text.mid(1);
        const qsizetype at = std::min(insertionPoint - 1, replaced.size());
        replaced.insert(at, character);
        return {Decision::Replace, replaced, at + 1};
    }
    return {};
}
