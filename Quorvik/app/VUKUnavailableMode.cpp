/*
 * Stands in for a mode with a centred, selectable message, while still passing a save request on
 * to the open set.
 */
#include "VUKUnavailableMode.h"

#include "VUKBatchInfo.h"
#include "VUKDataManager.h"

#include <QLabel>

VUKUnavailableMode::VUKUnavailableMode(QString message, QObject *parent)
    : VUKViewController(parent), m_message(std::move(message))
{
}

QWidget *VUKUnavailableMode::makeView()
{
    auto *label = new QLabel(m_message);
    label->setObjectName(QStringLiteral("unavailableModeMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Saves when the session has both batch objects and a set is loaded, else does nothing; the flag
// has no influence.
void VUKUnavailableMode::saveBatchToFile(bool flag)
{
    Q_UNUSED(flag)
    if (m_session.batchInfo && m_session.batchData && m_session.batchInfo->isBatchLoaded())
        m_session.batchData->saveBatch();
}
