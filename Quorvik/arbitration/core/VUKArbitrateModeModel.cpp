/*
 * Answers the arbitrate mode's questions from the current document index, the document count and
 * the configuration. The model holds nothing but its three lent references and reads them afresh
 * on each call, so an answer is good until the current document changes. setUp writes to the batch
 * info and markDocumentWithoutData to the batch data; the other methods only work out a result.
 * Step and selection are not stored here, the caller passes them in.
 */
#include "VUKArbitrateModeModel.h"

#include "VUKArbitrationImages.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKStringFormat.h"

VUKArbitrateModeModel::VUKArbitrateModeModel(
    VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKCConfigManager &configData)
    : m_batchInfo(batchInfo), m_batchData(batchData), m_config(configData)
{
}

void VUKArbitrateModeModel::setUp()
{
    // When document 1 is already current, nothing is written and its form type stays as it stands.
    if (m_batchInfo.currentDocIndex() != 1) {
        m_batchInfo.setCurrentDocIndex(1);
        m_batchInfo.setCurrentDocType(m_batchData.docTypeForDocIndex(1));
    }
}

bool VUKArbitrateModeModel::isLastDocument() const
{
    return m_batchInfo.currentDocIndex() == m_batchInfo.docCount();
}

QString VUKArbitrateModeModel::markDocumentWithoutData()
{
    const qint64 index = m_batchInfo.currentDocIndex();
    // Document indexes run from 1 to the document count; outside that range nothing is marked.
    if (index < 1 || index > m_batchInfo.docCount())
        return {};
    if (!m_config.hasNoEntryFieldsForDocType(m_batchData.docTypeForDocIndex(index))
        || !m_batchInfo.arbitrationRecords().isEmpty())
        return {};
    m_batchData.setDocumentCompleteForDocIndex(index, true);
    return isLastDocument() ? QStringLiteral("NoDataSubmit") : QStringLiteral("NoData");
}

bool VUKArbitrateModeModel::canNavigateForward() const
{
    return !isLastDocument();
}

bool VUKArbitrateModeModel::canNavigateBackward() const
{
    return m_batchInfo.currentDocIndex() != 1;
}

bool VUKArbitrateModeModel::previousEnabled() const
{
    return m_batchInfo.currentDocIndex() > 1;
}

bool VUKArbitrateModeModel::nextEnabled() const
{
    const qint64 index = m_batchInfo.currentDocIndex();
    // The last document has no next one, whatever has been viewed.
    if (index >= m_batchInfo.docCount())
        return false;
    const qint64 highest
        = m_batchData.highestViewedDocIndexUsingArbitrating(m_batchInfo.keyType() == VUKBatchInfo::KeyTypeArbitration);
    const QString type = m_batchInfo.currentDocType();
    const bool undefined = type.compare(QStringLiteral("Undefined"), Qt::CaseInsensitive) == 0;
    // Going on is possible when a later document has been viewed already, or when this one has no
    // entry fields. On document 2 of 5 with 3 the highest viewed, 2 < 3 enables the button; an
    // undefined type gets no help from the second condition.
    return index < highest || (!undefined && m_config.hasNoEntryFieldsForDocType(type));
}

QString VUKArbitrateModeModel::caption() const
{
    const QString type = m_batchInfo.currentDocType();
    const QString display = m_config.documentTypeDisplayNameForDocType(type);
    const qint64 index = m_batchInfo.currentDocIndex(), count = m_batchInfo.docCount();
    // An undefined type gets the plain numbering even if the configuration has a display name for
    // it.
    if (!display.isEmpty() && type.compare(QStringLiteral("Undefined"), Qt::CaseInsensitive) != 0)
        return VUKStringFormat::format(VUKBundle::text("DocumentNameNo"), {display, index, count});
    return VUKStringFormat::format(VUKBundle::text("DocumentNo"), {index, count});
}

QStringList VUKArbitrateModeModel::imageEntries() const
{
    return VUKArbitrationImages::entries(m_batchInfo);
}

QList<QUrl> VUKArbitrateModeModel::imageUrls() const
{
    return VUKArbitrationImages::urls(m_batchInfo);
}

QUrl VUKArbitrateModeModel::selectedMediaUrl() const
{
    return VUKArbitrationImages::url(m_batchInfo, m_batchInfo.currentDocIndex());
}

QString VUKArbitrateModeModel::nextButtonTitleKey(Step step, bool lastRecordSelected) const
{
    // On the matching step the selected record plays no part; on the arbitration step only the
    // last record leads on to an image or a batch.
    if (step == MatchRecords)
        return QStringLiteral("NextArbitrateRecord");
    if (!lastRecordSelected)
        return QStringLiteral("NextRecord");
    return isLastDocument() ? QStringLiteral("ArbitrateNextBatch") : QStringLiteral("ArbitrateNextImage");
}

QString VUKArbitrateModeModel::nextMenuTitleKey(Step step, bool lastRecordSelected) const
{
    if (step == MatchRecords)
        return QStringLiteral("ArbitrateRecordsMenuItem");
    if (!lastRecordSelected)
        return QStringLiteral("NextRecordMenuItem");
    return isLastDocument() ? QStringLiteral("NextBatchMenuItem") : QStringLiteral("NextImageMenuItem");
}

VUKMenuItemState VUKArbitrateModeModel::menuItemState(const QString &command, Step step, bool lastRecordSelected) const
{
    if (command == QLatin1String("restore:"))
        return {step != ArbitrateRecords, {}};
    if (command == QLatin1String("navigateNext:"))
        return {true, nextMenuTitleKey(step, lastRecordSelected)};
    return {};
}

VUKArbitrateModeModel::HelpPanel VUKArbitrateModeModel::helpPanel(
    Step step, bool mismatch, const QString &contextHelp, const VUKWikiAddress &wiki) const
{
    HelpPanel panel;
    // The matching panel returns before the see-example address is worked out, so seeExample stays
    // empty there.
    if (step == MatchRecords) {
        panel.titleKey = QStringLiteral("Warning");
        panel.html = VUKArbitrationHelp::html(VUKBundle::text("MatchRecordsLabelInformation"));
        panel.visible = mismatch;
        panel.showsRestore = true;
        return panel;
    }
    panel.titleKey = QStringLiteral("ArbitrateModeFieldHelp");
    panel.html = VUKArbitrationHelp::html(contextHelp);
    panel.seeExample = VUKArbitrationHelp::exampleUrl(
        wiki, m_config, m_batchInfo, m_batchData.docTypeForDocIndex(m_batchInfo.currentDocIndex()));
    panel.visible = true;
    return panel;
}

std::optional<QRectF> VUKArbitrateModeModel::highlightedRect(
    std::int32_t recordHighlightsType, const QRectF &rectA, const QRectF &rectB)
{
    switch (recordHighlightsType) {
    case 1: return rectA;
    case 2: return rectB;
    // No value tells the caller to leave the highlight alone, which an empty rectangle would not.
    default: return std::nullopt;
    }
}
