/*
 * Turns one schema description into a navigation; a kind or delete rule that it does not recognise
 * reads as none.
 */
#include "VUKDNavigation.h"

#include "internal/VUKDDescription.h"

VUKDNavigation::VUKDNavigation(QString name, const QVariant &description) : m_name(std::move(name))
{
    const VUKDDescription fields(description);
    // The text must match exactly: "children" gives KindNone, and such a navigation does not
    // cascade, whatever its delete rule.
    m_kind = fields.string(QStringLiteral("kind")) == QLatin1String("Children") ? KindChildren : KindNone;
    m_deleteRule
        = fields.string(QStringLiteral("onDelete")) == QLatin1String("Cascade") ? DeleteRuleCascade : DeleteRuleNone;
    m_inverseTable = fields.string(QStringLiteral("inverseTable"));
    m_keyColumnMapping = fields.string(QStringLiteral("keyColumnMapping"));
    m_inverseKeyColumnMapping = fields.string(QStringLiteral("inverseKeyColumnMapping"));
    m_inverseNavigation = fields.string(QStringLiteral("inverseNavigation"));
    m_nested = fields.flag(QStringLiteral("isNestedRelation"));
}
