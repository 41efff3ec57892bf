/*
 * Records dismissed tips and the suppressed notice under two preference keys and answers from them
 * whether a tip may show. The object keeps only a pointer to the lent preferences, which must
 * outlive it, so each query reads their current state. Changes are synchronized before the method
 * returns, and resetAll() posts its notification last, so that observers asking again read the
 * preferences after the removal.
 */
#include "VUKGettingStartedTips.h"

#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKUserDefaults.h"

#include <QVariantMap>

const QString VUKGettingStartedTips::DidResetNotification = QStringLiteral("VUKTooltipDidResetNotification");
const QString VUKGettingStartedTips::DidCloseNotification = QStringLiteral("VUKTooltipDidCLoseNotification");
const QString VUKGettingStartedTips::CloseReasonStandard = QStringLiteral("VUKTooltipCloseReasonStandard");
const QString VUKGettingStartedTips::CloseReasonForce = QStringLiteral("VUKTooltipCloseReasonForce");

VUKGettingStartedTips::VUKGettingStartedTips(VUKUserDefaults &defaults) : m_defaults(&defaults)
{
}

void VUKGettingStartedTips::resetAll()
{
    m_defaults->removeObjectForKey(kVUKTooltipDefaultsKey);
    m_defaults->removeObjectForKey(kVUKTooltipAlertDefaultsKey);
    m_defaults->synchronize();
    VUKNotificationCenter::defaultCenter().postNotificationName(DidResetNotification, nullptr);
}

bool VUKGettingStartedTips::isSomeTipsDisabled() const
{
    return m_defaults->objectForKey(kVUKTooltipDefaultsKey).typeId() == QMetaType::QVariantMap || isAlertSuppressed();
}

bool VUKGettingStartedTips::isCanShowTip(const QString &tooltipId) const
{
    const QVariant stored = m_defaults->objectForKey(kVUKTooltipDefaultsKey);
    if (stored.typeId() != QMetaType::QVariantMap)
        return true;
    // An identifier without an entry yields an invalid QVariant, whose toBool() is false, so its
    // tip shows.
    return !stored.toMap().value(tooltipId).toBool();
}

bool VUKGettingStartedTips::tooltipShouldShow(const QString &tooltipId) const
{
    // The empty identifier passes before the lookup, so a dismissal recorded under it has no
    // effect here.
    return tooltipId.isEmpty() || isCanShowTip(tooltipId);
}

void VUKGettingStartedTips::switchOffTip(const QString &tooltipId)
{
    const QVariant stored = m_defaults->objectForKey(kVUKTooltipDefaultsKey);
    // Starts from the stored map so that earlier dismissals survive the write; a value of another
    // type is replaced by a new map.
    QVariantMap dismissed = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    dismissed.insert(tooltipId, true);
    m_defaults->setObject(kVUKTooltipDefaultsKey, dismissed);
    m_defaults->synchronize();
}

bool VUKGettingStartedTips::isAlertSuppressed() const
{
    return m_defaults->boolForKey(kVUKTooltipAlertDefaultsKey);
}

void VUKGettingStartedTips::suppressAlert()
{
    m_defaults->setObject(kVUKTooltipAlertDefaultsKey, true);
    m_defaults->synchronize();
}
