/*
 * Builds help links from separate addresses or from a stored property list, and writes them back
 * in that form. The ways in differ over a missing name: the public constructors make one up, while
 * linkWithName and linkWithPropertyList return nothing. Reading is all or nothing, so one member
 * of the wrong type discards the whole link.
 */
#include "VUKWQuorvikLinkURL.h"

#include "VUKWDescription.h"

#include <QUuid>

namespace {

// Reader and writer share these keys. Changing "name" would make stored links unreadable; changing
// either of the others would silently drop that member on reading.
const QString kNameKey = QStringLiteral("name");
const QString kLastUpdateKey = QStringLiteral("lastUpdate");
const QString kLinksKey = QStringLiteral("links");

QString freshName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// The language dictionary of a stored link: every value a text.
std::optional<VUKWQuorvikLinkURL::Links> linksFromPropertyList(const QVariant &value)
{
    // The type is compared exactly, without trying a conversion, so a number stored as an address
    // is refused and not turned into text.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    VUKWQuorvikLinkURL::Links links;
    const QVariantMap map = value.toMap();
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (entry.value().typeId() != QMetaType::QString)
            return std::nullopt;
        links.insert(entry.key(), entry.value().toString());
    }
    return links;
}

} // namespace

// Does not check the name itself; linkWithName does so before calling it.
VUKWQuorvikLinkURL::VUKWQuorvikLinkURL(QString name, Links links, QDateTime lastUpdate)
    : m_name(std::move(name)), m_lastUpdate(std::move(lastUpdate)), m_links(std::move(links))
{
}

std::optional<VUKWQuorvikLinkURL> VUKWQuorvikLinkURL::linkWithName(
    const QString &name, Links links, QDateTime lastUpdate)
{
    if (name.isEmpty())
        return std::nullopt;
    return VUKWQuorvikLinkURL(name, std::move(links), std::move(lastUpdate));
}

VUKWQuorvikLinkURL::VUKWQuorvikLinkURL(const QString &name, QDateTime lastUpdate, const QString &linkURLEnglish,
    const QString &linkURLFrench, const QString &linkURLGerman, const QString &linkURLItalian,
    const QString &linkURLSpanish, const QString &linkURLSwedish)
    : m_name(name.isEmpty() ? freshName() : name), m_lastUpdate(std::move(lastUpdate))
{
    const std::pair<const char *, const QString *> languages[] = {{"en", &linkURLEnglish}, {"fr", &linkURLFrench},
        {"de", &linkURLGerman}, {"it", &linkURLItalian}, {"es", &linkURLSpanish}, {"sv", &linkURLSwedish}};
    for (const auto &[code, address] : languages) {
        // Null, not empty, decides: an empty but non-null address still gets an entry.
        if (!address->isNull())
            m_links.insert(QString::fromLatin1(code), *address);
    }
}

// The null name makes the delegated constructor generate one, and the six null addresses leave the
// links empty.
VUKWQuorvikLinkURL::VUKWQuorvikLinkURL()
    : VUKWQuorvikLinkURL(
        QString(), QDateTime::currentDateTimeUtc(), QString(), QString(), QString(), QString(), QString(), QString())
{
}

std::optional<VUKWQuorvikLinkURL> VUKWQuorvikLinkURL::linkWithPropertyList(const QVariant &propertyList)
{
    if (propertyList.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = propertyList.toMap();
    const QVariant name = map.value(kNameKey);
    if (name.typeId() != QMetaType::QString)
        return std::nullopt;
    QDateTime lastUpdate;
    // A missing date is accepted and stays invalid; a present one of another type rejects the
    // link.
    if (map.contains(kLastUpdateKey)) {
        if (map.value(kLastUpdateKey).typeId() != QMetaType::QDateTime)
            return std::nullopt;
        lastUpdate = map.value(kLastUpdateKey).toDateTime();
    }
    Links links;
    if (map.contains(kLinksKey)) {
        std::optional<Links> read = linksFromPropertyList(map.value(kLinksKey));
        if (!read)
            return std::nullopt;
        links = std::move(*read);
    }
    // Only the name's type has been checked so far; linkWithName turns away an empty one.
    return linkWithName(name.toString(), std::move(links), std::move(lastUpdate));
}

QVariantMap VUKWQuorvikLinkURL::propertyListRepresentation() const
{
    QVariantMap links;
    // Copied entry by entry because the reader accepts only a QVariantMap here, which Links is
    // not.
    for (auto entry = m_links.cbegin(); entry != m_links.cend(); ++entry)
        links.insert(entry.key(), entry.value());
    QVariantMap representation{{kNameKey, m_name}, {kLinksKey, links}};
    // An invalid date is left out, and reading the result gives an invalid date again.
    if (m_lastUpdate.isValid())
        representation.insert(kLastUpdateKey, m_lastUpdate);
    return representation;
}

QString VUKWQuorvikLinkURL::debugDescription() const
{
    using D = VUKWDescription;
    QList<D::Entry> links;
    for (auto entry = m_links.cbegin(); entry != m_links.cend(); ++entry)
        links.append({entry.key(), D::text(entry.value())});
    return D::object(QStringLiteral("VUKWQuorvikLinkURL"), this,
        {{QStringLiteral("links"), D::dictionary(links)}, {QStringLiteral("name"), D::text(m_name)},
            {QStringLiteral("lastUpdate"), D::date(m_lastUpdate)}})
        .debugDescription();
}
