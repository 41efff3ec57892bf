#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One named help link with its address per language, as GetQuorvikLinkURLs
// lists them; the application also keeps its links as property lists. The
// addresses are held by language code: "en", "fr", "de", "it", "es" and
// "sv" for the six languages of the application (a language without an
// address has no entry; entries under other codes are kept as they are).
// The name is the link's key and never empty. An immutable value: copies
// are independent objects with the same values; no equality of its own.
class VUKWQuorvikLinkURL {
public:
    using Links = QMap<QString, QString>;

    // A link of that name; none for a null or empty name.
    static std::optional<VUKWQuorvikLinkURL> linkWithName(const QString &name, Links links, QDateTime lastUpdate);
    // A link from its six addresses (null ones leave their language out);
    // without a name it is named by a fresh UUID in lower case.
    VUKWQuorvikLinkURL(const QString &name, QDateTime lastUpdate, const QString &linkURLEnglish,
        const QString &linkURLFrench, const QString &linkURLGerman, const QString &linkURLItalian,
        const QString &linkURLSpanish, const QString &linkURLSwedish);
    // A link named by a fresh UUID, updated now, without addresses.
    VUKWQuorvikLinkURL();

    // The link its property-list form describes (as `propertyListRepresentation`
    // writes it): a dictionary with "name" (a non-empty text), and optionally
    // "lastUpdate" (a date) and "links" (language code to address text).
    // None for anything else, a missing or empty name, or a member of the
    // wrong kind: a stored list that does not read is no link.
    static std::optional<VUKWQuorvikLinkURL> linkWithPropertyList(const QVariant &propertyList);
    // "name", "lastUpdate" (when set) and "links".
    QVariantMap propertyListRepresentation() const;

    const QString &name() const { return m_name; }
    const QDateTime &lastUpdate() const { return m_lastUpdate; }
    const Links &links() const { return m_links; }
    // The addresses of the six languages, null for none.
    QString linkURLEnglish() const { return m_links.value(QStringLiteral("en")); }
    QString linkURLFrench() const { return m_links.value(QStringLiteral("fr")); }
    QString linkURLGerman() const { return m_links.value(QStringLiteral("de")); }
    QString linkURLItalian() const { return m_links.value(QStringLiteral("it")); }
    QString linkURLSpanish() const { return m_links.value(QStringLiteral("es")); }
    QString linkURLSwedish() const { return m_links.value(QStringLiteral("sv")); }

    QString debugDescription() const;

private:
    VUKWQuorvikLinkURL(QString name, Links links, QDateTime lastUpdate);

    QString m_name;
    QDateTime m_lastUpdate;
    Links m_links;
};
