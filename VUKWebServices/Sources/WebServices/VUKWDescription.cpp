/*
 * Builds a tree of values and turns it into indented text. Each factory sets a kind and fills only
 * the fields that kind uses; rendering then switches on the kind and recurses through the private
 * helpers, two spaces deeper for each level. Container contents end every line with a line break,
 * so a closing brace can follow them directly.
 */
#include "VUKWDescription.h"

#include <QLocale>

namespace {

const QString kNull = QStringLiteral("<null>");

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

VUKWDescription VUKWDescription::text(const QString &value)
{
    VUKWDescription description;
    // Null and empty stay apart: a null text shows the marker, an empty one shows nothing after
    // its name.
    description.m_text = value.isNull() ? kNull : value;
    return description;
}

VUKWDescription VUKWDescription::number(double value)
{
    // Shortest text that reads back as the same number; never the locale's.
    return text(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

VUKWDescription VUKWDescription::date(const QDateTime &value)
{
    if (!value.isValid())
        return null();
    // The offset is fixed text, so the value must be converted to UTC first: 14:30 at two hours
    // east is written as 12:30:00 +0000.
    return text(value.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
}

VUKWDescription VUKWDescription::null()
{
    return text(QString());
}

VUKWDescription VUKWDescription::list(QList<VUKWDescription> items)
{
    VUKWDescription description;
    description.m_kind = Kind::List;
    description.m_items = std::move(items);
    return description;
}

VUKWDescription VUKWDescription::dictionary(QList<Entry> entries)
{
    VUKWDescription description;
    description.m_kind = Kind::Dictionary;
    description.m_entries = std::move(entries);
    return description;
}

VUKWDescription VUKWDescription::object(QString className, const void *address, QList<Entry> properties)
{
    VUKWDescription description;
    description.m_kind = Kind::Object;
    description.m_text = std::move(className);
    description.m_address = address;
    description.m_entries = std::move(properties);
    return description;
}

QString VUKWDescription::VUKWDesctriptionWithIntendation(int indentation) const
{
    const QString indent = spaces(indentation);
    if (m_kind != Kind::Object)
        return indent + nestedText(indentation);
    // The four texts go in with one arg() call, which replaces the markers in a single pass. With
    // chained calls, a "%2" inside a property value would be taken for a marker.
    return QStringLiteral("%1<%2: %3>\n%1{\n%4%1}")
        .arg(indent, m_text, QString::asprintf("%p", m_address), stringFromDictionary(m_entries, indentation + 2));
}

// The text of a container's contents at `indentation`; a scalar's own text.
QString VUKWDescription::nestedText(int indentation) const
{
    switch (m_kind) {
    case Kind::Scalar: return m_text;
    case Kind::List: return stringFromArray(m_items, indentation);
    case Kind::Dictionary:
    case Kind::Object: return stringFromDictionary(m_entries, indentation);
    }
    return {};
}

QString VUKWDescription::stringFromDictionary(const QList<Entry> &entries, int indentation)
{
    const QString indent = spaces(indentation);
    QString result;
    for (const auto &[key, value] : entries) {
        // A container under a key gets the key on its own line, then braces. At indentation 2 the
        // key and braces stand two spaces in and the contents four. A nested object shows only its
        // properties here, without class name or address.
        if (value.isContainer())
            result += QStringLiteral("%1%2\n%1{\n%3%1}\n").arg(indent, key, value.nestedText(indentation + 2));
        else
            result += QStringLiteral("%1%2: %3\n").arg(indent, key, value.m_text);
    }
    return result;
}

QString VUKWDescription::stringFromArray(const QList<VUKWDescription> &items, int indentation)
{
    const QString indent = spaces(indentation);
    QString result;
    for (const VUKWDescription &item : items) {
        // Unlike under a key, an object in a list has no name to introduce it, so it writes its
        // own header with class and address.
        if (item.m_kind == Kind::Object)
            result += item.VUKWDesctriptionWithIntendation(indentation) + QLatin1Char('\n');
        else if (item.isContainer())
            result += QStringLiteral("\n%1{\n%2%1}\n").arg(indent, item.nestedText(indentation + 2));
        else
            result += indent + item.m_text + QLatin1Char('\n');
    }
    return result;
}
