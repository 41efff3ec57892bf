#include "VUKArbitrateModeModel.h"

#include "VUKArbitrationStrings.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"

#include <QDir>

namespace {

QString withNumbers(QString format, qint64 first, qint64 second)
{
    const qsizetype at = format.indexOf(QStringLiteral("%d"));
    if (at >= 0)
        format.replace(at, 2, QString::number(first));
    const qsizetype next = format.indexOf(QStringLiteral("%d"));
    if (next >= 0)
        format.replace(next, 2, QString::number(second));
    return format;
}

} // namespace

VUKArbitrateModeModel::VUKArbitrateModeModel(
    VUKBatchInfo &batchInfo, VUKDataManager &batchData, VUKCConfigManager &configData)
    : m_batchInfo(batchInfo), m_batchData(batchData), m_config(configData)
{
}

void VUKArbitrateModeModel::setUp()
{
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
    if (index >= m_batchInfo.docCount())
        return false;
    const qint64 highest
        = m_batchData.highestViewedDocIndexUsingArbitrating(m_batchInfo.keyType() == VUKBatchInfo::KeyTypeArbitration);
    const QString type = m_batchInfo.currentDocType();
    const bool undefined = type.compare(QStringLiteral("Undefined"), Qt::CaseInsensitive) == 0;
    return index < highest || (!undefined && m_config.hasNoEntryFieldsForDocType(type));
}

QString VUKArbitrateModeModel::caption() const
{
    const QString type = m_batchInfo.currentDocType();
    const QString display = m_config.documentTypeDisplayNameForDocType(type);
    const qint64 index = m_batchInfo.currentDocIndex(), count = m_batchInfo.docCount();
    if (!display.isEmpty() && type.compare(QStringLiteral("Undefined"), Qt::CaseInsensitive) != 0) {
        QString format = VUKArbitrationLocalized("DocumentNameNo");
        format.replace(QStringLiteral("%@"), display);
        return withNumbers(format, index, count);
    }
    return withNumbers(VUKArbitrationLocalized("DocumentNo"), index, count);
}

QStringList VUKArbitrateModeModel::imageEntries() const
{
    QStringList entries;
    const qint64 images = m_batchInfo.imageNames().size() - 1;
    for (qint64 i = 1; i <= images; ++i)
        entries.append(withNumbers(VUKArbitrationLocalized("DocumentNo"), i, images));
    return entries;
}

QList<QUrl> VUKArbitrateModeModel::imageUrls() const
{
    QList<QUrl> urls;
    const QStringList &names = m_batchInfo.imageNames();
    for (qsizetype i = 1; i < names.size(); ++i)
        urls.append(QUrl::fromLocalFile(QDir(m_batchInfo.imagePath()).filePath(names.at(i))));
    return urls;
}

QUrl VUKArbitrateModeModel::selectedMediaUrl() const
{
    const QStringList &names = m_batchInfo.imageNames();
    const qint64 index = m_batchInfo.currentDocIndex();
    if (names.size() < 2 || index < 0 || index >= names.size())
        return {};
    return QUrl::fromLocalFile(QDir(m_batchInfo.imagePath()).filePath(names.at(index)));
}

QString VUKArbitrateModeModel::nextButtonTitleKey(Step step, bool lastRecordSelected) const
{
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
