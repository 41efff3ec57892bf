/*
 * Applies one optional length limit to text, by cutting it or by answering whether it fits, and
 * carries that limit through a keyed map or a data stream. The limit is a single atomic integer
 * with a sentinel for "none". Formatting, checking and encoding read it through
 * maximumCharacters(), and both decoders store it through setMaximumCharacters(), so archived
 * numbers are clamped like a caller's.
 */
#include "VUKFStringFormatter.h"

#include <QDataStream>

const QString VUKFStringFormatter::MaximumCharactersKey = QStringLiteral("maximumCharacters");

// An atomic cannot be copied, so the value is loaded and stored by hand.
VUKFStringFormatter::VUKFStringFormatter(const VUKFStringFormatter &other) : m_maximum(other.m_maximum.load())
{
}

VUKFStringFormatter &VUKFStringFormatter::operator=(const VUKFStringFormatter &other)
{
    m_maximum = other.m_maximum.load();
    return *this;
}

std::optional<std::int64_t> VUKFStringFormatter::maximumCharacters() const
{
    // Loaded once, so the test and the returned value agree even if another thread sets a new
    // maximum in between.
    const std::int64_t maximum = m_maximum.load();
    return maximum == NoMaximum ? std::nullopt : std::optional<std::int64_t>(maximum);
}

void VUKFStringFormatter::setMaximumCharacters(std::optional<std::int64_t> maximum)
{
    // Clamping keeps a negative argument apart from the sentinel: -1 becomes 0, which cuts every
    // text to nothing, while an empty optional stores NoMaximum.
    m_maximum = maximum ? std::max<std::int64_t>(*maximum, 0) : NoMaximum;
}

QString VUKFStringFormatter::formattedStringForString(const QString &string) const
{
    const std::optional<std::int64_t> maximum = maximumCharacters();
    if (maximum && string.size() > *maximum)
        return string.left(static_cast<qsizetype>(*maximum));
    return string;
}

QString VUKFStringFormatter::stringForObjectValue(const QVariant &value) const
{
    if (value.typeId() != QMetaType::QString)
        return {};
    return formattedStringForString(value.toString());
}

bool VUKFStringFormatter::getObjectValue(QVariant &object, const QString &string, QString *errorDescription) const
{
    object = formattedStringForString(string);
    if (errorDescription)
        *errorDescription = QString();
    return true;
}

bool VUKFStringFormatter::isPartialStringValid(
    const QString &partial, QString *newEditingString, QString *errorDescription) const
{
    if (newEditingString)
        *newEditingString = QString();
    if (errorDescription)
        *errorDescription = QString();
    return conformsStringToFormatOptions(partial);
}

bool VUKFStringFormatter::conformsStringToFormatOptions(const QString &string) const
{
    const std::optional<std::int64_t> maximum = maximumCharacters();
    return !maximum || string.size() <= *maximum;
}

std::optional<std::int64_t> VUKFStringFormatter::numberFrom(const QVariant &value)
{
    // Goes by the stored type, not by convertibility: the string "12" gives no number, although
    // QVariant could convert it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return value.toLongLong();
    default: return std::nullopt;
    }
}

QVariant VUKFStringFormatter::maximumValue() const
{
    const std::optional<std::int64_t> maximum = maximumCharacters();
    return maximum ? QVariant(static_cast<qlonglong>(*maximum)) : QVariant();
}

void VUKFStringFormatter::encodeWithCoder(QVariantMap &archive) const
{
    const QVariant maximum = maximumValue();
    // Removing the key matters when the map is reused: an earlier maximum left there would be
    // decoded as a limit.
    if (maximum.isValid())
        archive.insert(MaximumCharactersKey, maximum);
    else
        archive.remove(MaximumCharactersKey);
}

VUKFStringFormatter VUKFStringFormatter::initWithCoder(const QVariantMap &archive)
{
    VUKFStringFormatter formatter;
    if (const std::optional<std::int64_t> maximum = numberFrom(archive.value(MaximumCharactersKey)))
        formatter.setMaximumCharacters(maximum);
    return formatter;
}

void VUKFStringFormatter::encodeWithCoder(QDataStream &stream) const
{
    // Without a maximum an invalid variant is still written, so the reader consumes one value
    // either way.
    stream << maximumValue();
}

VUKFStringFormatter VUKFStringFormatter::initWithCoder(QDataStream &stream)
{
    QVariant value;
    stream >> value;
    VUKFStringFormatter formatter;
    // After a failed read the formatter keeps its default of no limit.
    if (stream.status() == QDataStream::Ok) {
        if (const std::optional<std::int64_t> maximum = numberFrom(value))
            formatter.setMaximumCharacters(maximum);
    }
    return formatter;
}
