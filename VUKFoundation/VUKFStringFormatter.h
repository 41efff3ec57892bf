#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <optional>

class QDataStream;

// Limits the length of the text of a text field: a text longer than
// `maximumCharacters` UTF-16 units is cut, and an edit that would make it
// longer is refused. No maximum means no limit. The maximum may be set and read
// from any thread. A view wraps it in its own validator.
class VUKFStringFormatter {
public:
    static const QString MaximumCharactersKey; // "maximumCharacters"

    VUKFStringFormatter() = default;
    VUKFStringFormatter(const VUKFStringFormatter &other);
    VUKFStringFormatter &operator=(const VUKFStringFormatter &other);

    std::optional<std::int64_t> maximumCharacters() const;
    // A negative maximum counts as 0.
    void setMaximumCharacters(std::optional<std::int64_t> maximum);

    // The string cut to the maximum when it is longer, otherwise itself.
    QString formattedStringForString(const QString &string) const;
    // formattedStringForString() of a string value; a null string for any other value.
    QString stringForObjectValue(const QVariant &value) const;
    // Always true: `object` becomes the cut string and the error text null.
    bool getObjectValue(QVariant &object, const QString &string, QString *errorDescription = nullptr) const;
    // conformsStringToFormatOptions() of the partial string; no replacement
    // string and no error text are offered.
    bool isPartialStringValid(
        const QString &partial, QString *newEditingString = nullptr, QString *errorDescription = nullptr) const;
    // Whether there is no maximum or the string is not longer than it.
    bool conformsStringToFormatOptions(const QString &string) const;

    // Keyed archive: the maximum under "maximumCharacters" (absent: none). A
    // stored value that is not a number is ignored.
    void encodeWithCoder(QVariantMap &archive) const;
    static VUKFStringFormatter initWithCoder(const QVariantMap &archive);
    // Sequential archive: the maximum as the next value (invalid: none).
    void encodeWithCoder(QDataStream &stream) const;
    static VUKFStringFormatter initWithCoder(QDataStream &stream);

private:
    static std::optional<std::int64_t> numberFrom(const QVariant &value);
    QVariant maximumValue() const;

    static constexpr std::int64_t NoMaximum = -1;
    std::atomic<std::int64_t> m_maximum{NoMaximum};
};
