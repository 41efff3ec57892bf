/*
 * Adds the arbitrator's side to the keyer fixture: a batch file of its own, and matched sections
 * put together from records given to both keyers. A matched section is built by first adding the
 * records to each keyer's batch, then looking up the header tables this created, and last pairing
 * the line ids by position.
 */
#include "VUKArbitrationDesk.h"

#include "VUKBatchConstants.h"
#include "VUKBatchFile.h"
#include "VUKField.h"
#include "VUKLine.h"
#include "VUKTable.h"

VUKArbitrationDesk::VUKArbitrationDesk(const QStringList &columns) : VUKKeyerBatches(columns)
{
    m_arbitratorPath = VUKBatchFile::batchFilePath(folder());
    VUKError error;
    const bool written = VUKBatchFile::writeNewBatchFile(m_arbitratorPath, 42, QStringLiteral("Parish 1850"),
        {QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")}, &error);
    m_arbitrator = std::make_unique<VUKDataManager>(m_arbitratorPath);
    m_arbitrator->setDocType(DocType, 1);
    batchInfo().setDocCount(2);
    // Documents count from 1, so an empty name fills index 0 and "p1.jpg" lands at index 1.
    batchInfo().setImageNames({QString(), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg")});
    // A failure is only logged here, so a test notices it through its own checks.
    if (!written || m_arbitrator->lastReadFailed())
        qWarning("the arbitrator's batch file could not be made");
}

VUKMatchedSectionPtr VUKArbitrationDesk::addMatchedSection(qint64 section, const QList<QStringList> &recordsA,
    const QList<QStringList> &recordsB, const QMap<QString, QString> &headerA, const QMap<QString, QString> &headerB)
{
    const QList<qint64> linesA = addSection(0, section, recordsA, headerA);
    const QList<qint64> linesB = addSection(1, section, recordsB, headerB);
    auto matched = std::make_shared<VUKMatchedSection>();
    matched->sectionId = section;
    matched->hasDifferences = true;
    const auto headerTable = [&](int which) {
        const VUKTablePtr table = keyer(which).tableForDocIndex(1, DocType, kVUKSingleTableType, section);
        // A keyer without a header table for this section leaves the header unset.
        return table ? std::optional<qint64>(table->tableId()) : std::nullopt;
    };
    matched->headerA = headerTable(0);
    matched->headerB = headerTable(1);
    // As a keyer's own file has them: every header line holds a value field,
    // and its label carries the field's data name.
    for (int which : {0, 1}) {
        const std::optional<qint64> table = which == 0 ? matched->headerA : matched->headerB;
        VUKDataManager &manager = keyer(which);
        for (const VUKLinePtr &line : manager.headerLinesWithDocIndex(1, section)) {
            // Column 0 of a header line holds the label and column 1 the value, as addSection()
            // lays them out.
            const qint64 labelId = manager.fieldIdForLineId(line->lineId(), *table, 0);
            const QString label = manager.fieldValueWithFieldId(labelId);
            if (const VUKFieldPtr labelField = manager.fieldWithFieldId(labelId))
                labelField->setDataPropertyName(label);
            // Lines for which no value was given have no field in column 1, shown by -1, and get
            // an empty one.
            if (manager.fieldIdForLineId(line->lineId(), *table, 1) == -1)
                manager.setFieldValueForLineId(line->lineId(), 1, *table, QStringLiteral(""), 0, false, 0);
        }
    }
    // Runs to the longer list. With three records from A and two from B, the third pair has only a
    // left line, and value(2) gives an empty record for B, so the pair counts as different.
    for (qsizetype i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
        auto pair = std::make_shared<VUKMatchRecordPair>();
        if (i < linesA.size())
            pair->left = linesA.at(i);
        if (i < linesB.size())
            pair->right = linesB.at(i);
        pair->hasDifferences = recordsA.value(i) != recordsB.value(i);
        matched->matchedRecords.append(pair);
    }
    batchInfo().addArbitrationRecord(matched);
    return matched;
}

std::unique_ptr<VUKDataManager> VUKArbitrationDesk::savedArbitrator()
{
    if (!m_arbitrator->saveBatch())
        return nullptr;
    return std::make_unique<VUKDataManager>(m_arbitratorPath);
}
