/*
 * Serves a batch of documents held in memory to callers that know it by document index, table,
 * line and field ids. The work passes through batchDC(), which on first use builds the data
 * context and reads the batch file into it, after which records are found and changed in memory.
 * Nothing reaches disk until saveBatch() or saveBatchToFile() runs, and a file that could not be
 * read at opening is barred from being written over. A lookup that finds nothing answers with a
 * null pointer, -1, 0 or an empty value, so callers test results instead of catching errors. Edits
 * to fields and rows are announced through the notifier once the records are in their final state.
 * The reviewer's passes live beside the context, are loaded and saved with the batch, and feed the
 * display lists.
 */
#include "VUKDataManager.h"

#include "VUKArbitrationPair.h"
#include "VUKAudit.h"
#include "VUKBatch.h"
#include "VUKBatchConstants.h"
#include "VUKBatchCounts.h"
#include "VUKBatchInfo.h"
#include "VUKBatchNotifier.h"
#include "VUKCConfigManager.h"
#include "VUKCoords.h"
#include "VUKDDataManager.h"
#include "VUKDataContext.h"
#include "VUKDisplayListBuilder.h"
#include "VUKDocument.h"
#include "VUKDocumentType.h"
#include "VUKEditDistance.h"
#include "VUKExpectedColumn.h"
#include "VUKFPathProvider.h"
#include "VUKField.h"
#include "VUKFieldDecision.h"
#include "VUKFormTypeCarryOver.h"
#include "VUKKeyer.h"
#include "VUKKeyerValues.h"
#include "VUKLine.h"
#include "VUKSafeSave.h"
#include "VUKSectionSync.h"
#include "VUKStringExtensions.h"
#include "VUKTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// These two numbers serve both as the kind of header field asked for and as the configuration row
// id that fieldWithLineId() searches with, so they cannot be renumbered freely.
constexpr qint32 kLabelField = 0;
constexpr qint32 kValueField = 1;
// The audit state for a field nobody has decided. No Audit record stands for it:
// setFieldReviewDataForAuditState() removes the record, and setFieldAuditStateByFieldId() ignores
// the call. Of the other states, 0 is stored as accepted and 1 as not accepted.
constexpr qint32 kNotReviewed = 2;

// A stored pixel value: the number truncated toward zero, within the 64-bit
// range (0 for a number that is not finite).
qint64 truncated(double value)
{
    // Infinity and NaN have to be caught before the cast, since converting them to an integer is
    // undefined in C++.
    if (!std::isfinite(value))
        return 0;
    // The bound 9.2e18 lies just inside the largest 64-bit value, about 9.223e18, so the cast is
    // defined for every finite number. For example 12.9 gives 12, -12.9 gives -12 and 1e30 gives
    // 9200000000000000000.
    return qint64(std::clamp(std::trunc(value), -9.2e18, 9.2e18));
}

// Two paths name the same file: compared after resolving links when both can
// be resolved, else as cleaned absolute paths.
bool isSameFile(const QString &path, const QString &other)
{
    const QFileInfo info(path);
    const QFileInfo otherInfo(other);
    // Qt returns an empty canonical path for a file that does not exist. A batch about to be saved
    // for the first time therefore takes the second comparison below.
    const QString canonical = info.canonicalFilePath();
    const QString otherCanonical = otherInfo.canonicalFilePath();
    if (!canonical.isEmpty() && !otherCanonical.isEmpty())
        return canonical == otherCanonical;
    // Links are not followed here, but relative paths and parts such as "." and ".." are still
    // evened out, so "sets/./a" and "sets/a" match.
    return QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(otherInfo.absoluteFilePath());
}

// The last component of a stored file name, accepting "/" and "\" as
// separators; none when that leaves no valid file name.
QString lastPathComponent(const QString &name)
{
    if (name.isNull())
        return QString();
    // lastIndexOf() gives -1 when a separator is absent, so a bare name is taken from position 0
    // and kept whole. With both kinds present the later one counts: "scans\box/0001.tif" gives
    // "0001.tif".
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString component = name.mid(separator + 1);
    return VUKFPathProvider::isValidPathComponent(component) ? component : QString();
}

Q_LOGGING_CATEGORY(lcBatchSave, "quorvik.batch.save")

QString tableTypeText(qint32 configTableType)
{
    // The data context finds tables by the text of their type, while callers pass the
    // configuration's number. This is the one place where the number is turned into that text.
    return VUKCConfigManager::stringFromConfigTableTypes(VUKCConfigTableTypes(configTableType));
}

// A field holding keyer A's or keyer B's value rather than a keyed one: in a
// keyer column or on a keyer line.
bool isKeyerField(const VUKField &field)
{
    // Both the column and the line may be null, for instance on a field not yet attached to
    // either, and such a field counts as an ordinary one. Setters for rectangles and record guides
    // use this test to leave keyer values alone.
    const VUKExpectedColumnPtr column = field.expectedColumn();
    const VUKLinePtr line = field.line();
    return (column && column->columnOrder() == kVUKKeyerOrder) || (line && line->lineOrder() == kVUKKeyerOrder);
}

} // namespace

// The notifier is made here and the other constructor delegates to this one, so the code that
// emits signals uses m_notifier without a null check.
VUKDataManager::VUKDataManager() : m_notifier(std::make_unique<VUKBatchNotifier>())
{
}

// Opens the named batch at once, reading its file if there is one. With an empty name no context
// is built yet; batchDC() makes an empty one when it is first needed.
VUKDataManager::VUKDataManager(const QString &batchFileName) : VUKDataManager()
{
    setBatchFileName(batchFileName);
}

VUKDataManager::~VUKDataManager() = default;

// ---- File -------------------------------------------------------------------------

void VUKDataManager::setBatchFileName(const QString &path)
{
    // An empty path closes the batch: the name, the record of failed saves and the reviewer's
    // passes are dropped and the context is cleaned up. The context object itself stays, so
    // batchDC() goes on returning it without building another.
    if (path.isEmpty()) {
        m_batchFileName = path;
        m_lastSaveFailed = false;
        m_reviewVisitsSaveFailure.reset();
        m_reviewVisits.clear();
        cleanupBatchDC();
        return;
    }
    // Naming the open file again does not read it again, so edits in memory survive. To reload
    // from disk, set an empty path first and then the path. The comparison is of the text alone,
    // so another spelling of the same path does reload.
    if (path == m_batchFileName)
        return;
    // The name has to be stored before setupBatchDC(), which takes the file to read from
    // m_batchFileName.
    m_batchFileName = path;
    m_lastSaveFailed = false;
    m_reviewVisitsSaveFailure.reset();
    setupBatchDC();
}

// Builds the context when there is none and returns a pointer that this object still owns. The
// result is null when the context could not be created, and then each later call tries again. Do
// not keep the pointer across setBatchFileName(), which may replace the context.
VUKDataContext *VUKDataManager::batchDC()
{
    if (!m_batchDC)
        setupBatchDC();
    return m_batchDC.get();
}

// Throws away the present context with its unsaved edits and starts again from the file. It ends
// in one of three states: an empty batch without a file, a batch read from the file, or an empty
// batch whose file is remembered as unreadable.
void VUKDataManager::setupBatchDC()
{
    if (m_batchDC) {
        m_batchDC->cleanup();
        m_batchDC.reset();
    }
    // Cleared before the read so that the bar on saving concerns the file opened now, not one
    // opened earlier. The passes go too, since field ids from one batch mean nothing in another.
    m_unreadableFilePath = QString();
    m_reviewVisits.clear();
    m_batchDC = VUKDataContext::initToolContext();
    if (m_batchFileName.isEmpty())
        return;
    // exists() is false for a link whose target is gone. Testing isSymLink() as well sends such a
    // link on to the reader, so a failure is recorded instead of the link passing for a set that
    // has no file yet.
    const QFileInfo file(m_batchFileName);
    if (!file.exists() && !file.isSymLink())
        return; // a set whose file is not made yet: an empty batch
    // The reader leaves the tables as they were (empty) when it fails.
    if (!m_batchDC || !m_batchDC->readFromURL(QUrl::fromLocalFile(m_batchFileName))) {
        // The batch in memory is now empty although the file may hold work. Remembering the path
        // lets saveBatchToFile() refuse to write that emptiness over it.
        m_unreadableFilePath = m_batchFileName;
        return;
    }
    // Reached only after the batch was read, because passes refer to fields by id and would have
    // no fields to belong to in a batch that failed to load.
    m_reviewVisits.load(m_batchFileName);
}

// Looks at m_batchDC directly: going through batchDC() would build a context, and perhaps read a
// file, merely to clean it up.
void VUKDataManager::cleanupBatchDC()
{
    if (m_batchDC)
        m_batchDC->cleanup();
}

// Saves to the file the batch was opened from. A batch without a name is refused by
// saveBatchToFile(), which reports it through the error.
bool VUKDataManager::saveBatch(VUKError *error)
{
    return saveBatchToFile(m_batchFileName, error);
}

// Returns whether the batch file itself was written. The path is checked first, then the bar on
// the unreadable file, and only then is the context written, followed by the reviewer's passes.
// Losing the passes does not turn the result into false. The error is filled in when the result is
// false and left untouched otherwise.
bool VUKDataManager::saveBatchToFile(const QString &path, VUKError *error)
{
    if (path.isEmpty()) {
        VUKSetError(error, VUKSafeSave::refusal(path, QStringLiteral("no file is named to save the batch in")));
        return false;
    }
    // The failure is gathered in a local value because it is logged below as well as handed to the
    // caller.
    VUKError failure;
    bool saved = false;
    std::optional<VUKError> passesNotKept;
    // Comparing files and not just text means that a link to the unreadable file, or another
    // spelling of its path, is refused too. Saving under a different file remains possible.
    if (!m_unreadableFilePath.isNull() && isSameFile(path, m_unreadableFilePath)) {
        failure = VUKSafeSave::refusal(path,
            QStringLiteral("the file could not be read when the set was opened, and is kept as it is so that its work "
                           "can be recovered"));
    } else if (VUKDataContext *context = batchDC()) {
        saved = context->writeToURL(QUrl::fromLocalFile(path), true, &failure);
        // A pass an Audit decides now, or of a field that is gone, is not kept.
        const auto passedByVisitOnly = [this, context](qint64 fieldId) {
            return fieldWithFieldId(fieldId) && !context->auditWithFieldId(fieldId);
        };
        // The passes are the program's own aid to the reviewer, never sent
        // anywhere: losing them costs visits, not work, so the batch file
        // written is the save, and their failure is told apart.
        VUKError passesFailure;
        // The passes are attempted only once the batch file is written, so a failed save leaves
        // the stored passes as they were and does not put them ahead of the batch they describe.
        if (saved && !m_reviewVisits.save(path, passedByVisitOnly, &passesFailure)) {
            qCWarning(lcBatchSave).noquote()
                << "The reviewer's passes were not kept:" << passesFailure.localizedDescription()
                << passesFailure.localizedFailureReason();
            passesNotKept = passesFailure;
        }
    } else {
        // Reached only when batchDC() had no context to give, so there was nothing to write from.
        failure = VUKSafeSave::refusal(path, QStringLiteral("the batch schema could not be loaded"));
    }
    // The two remembered results describe the batch's own file. Saving a copy elsewhere must not
    // mark the batch as saved or failed. A later good save to its own file clears both, as saved
    // is then true and passesNotKept is empty.
    if (isSameFile(path, m_batchFileName)) {
        m_lastSaveFailed = !saved;
        m_reviewVisitsSaveFailure = passesNotKept;
    }
    if (!saved) {
        qCWarning(lcBatchSave).noquote() << "The batch was not saved:" << failure.localizedDescription()
                                         << failure.localizedFailureReason();
        VUKSetError(error, failure);
    }
    return saved;
}

QString VUKDataManager::status()
{
    // The status is kept on the first batch record. value(0) yields a null pointer when there are
    // no records, which avoids indexing into an empty list.
    const VUKDataContext *context = batchDC();
    const VUKBatchPtr batch
        = context ? VUKBatchRecord::as<VUKBatch>(context->batchManager()->allObjects().value(0)) : nullptr;
    return batch ? batch->status() : QStringLiteral("");
}

void VUKDataManager::setStatus(const QString &status)
{
    // Does nothing when the batch has no batch record yet; one is not created here.
    const VUKDataContext *context = batchDC();
    if (const VUKBatchPtr batch
        = context ? VUKBatchRecord::as<VUKBatch>(context->batchManager()->allObjects().value(0)) : nullptr)
        batch->setStatus(status);
}

// ---- Documents ----------------------------------------------------------------------

VUKDocumentPtr VUKDataManager::document(qint64 docIndex)
{
    // The common way from a document index to its record, used by most accessors in this section.
    // A non-null result also proves that the context exists, which is why callers may then use
    // batchDC() without testing it.
    const VUKDataContext *context = batchDC();
    return context ? context->documentWithDocIndex(docIndex) : nullptr;
}

qint64 VUKDataManager::countOfDocumentsInBatch()
{
    const VUKDataContext *context = batchDC();
    return context ? qint64(context->documentManager()->allObjectsCount()) : 0;
}

std::optional<VUKDocumentList> VUKDataManager::documentsWithDocType(const QString &docType)
{
    // Without a context the answer is nullopt, not an empty list, so a caller has to check it
    // before iterating.
    const VUKDataContext *context = batchDC();
    return context ? context->documentsWithDocType(docType) : std::nullopt;
}

QString VUKDataManager::docTypeForDocIndex(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    return found ? found->currentType() : QString();
}

void VUKDataManager::setDocType(const QString &docType, qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    if (!found)
        return;
    // The document carries its current type, while the details of each type, such as the layout,
    // sit in a separate record for that document and type. Both are dealt with here so that they
    // stay in step.
    found->setCurrentType(docType);
    // Called for its effect, as the returned record is dropped. The last argument, true, sets this
    // call apart from the plain lookups in layoutForDocWithIndex() and setLayout().
    batchDC()->documentTypeForDocIndex(docIndex, docType, true);
}

qint64 VUKDataManager::layoutForDocWithIndex(qint64 docIndex, const QString &type)
{
    const VUKDataContext *context = batchDC();
    const VUKDocumentTypePtr record = context ? context->documentTypeForDocIndex(docIndex, type) : nullptr;
    // A layout of 0 is returned both when it is the stored value and when there is no record for
    // this type.
    return record ? record->layout() : 0;
}

void VUKDataManager::setLayout(qint64 layout, qint64 docIndex, const QString &type)
{
    const VUKDataContext *context = batchDC();
    if (const VUKDocumentTypePtr record = context ? context->documentTypeForDocIndex(docIndex, type) : nullptr)
        record->setLayout(layout);
}

QString VUKDataManager::imageFilenameForDocIndex(qint64 docIndex)
{
    // The stored name may carry a folder written with either separator. Only the final component
    // is handed out, and a name without a valid one comes back as a null string.
    const VUKDocumentPtr found = document(docIndex);
    return found ? lastPathComponent(found->imageName()) : QString();
}

QString VUKDataManager::imageQualityForDocIndex(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    return found ? found->imageQuality() : QString();
}

void VUKDataManager::setImageQuality(const QString &imageQuality, qint64 docIndex)
{
    if (const VUKDocumentPtr found = document(docIndex))
        found->setImageQuality(imageQuality);
}

void VUKDataManager::setImageSize(const QSizeF &size, qint64 docIndex)
{
    if (const VUKDocumentPtr found = document(docIndex)) {
        found->setImageWidth(size.width());
        found->setImageHeight(size.height());
    }
}

void VUKDataManager::setPoints(const QList<QPointF> &points, qint64 docIndex)
{
    // Fewer than three points leave the document as it was; no partial set is stored.
    if (points.size() < 3)
        return;
    const VUKDocumentPtr found = document(docIndex);
    if (!found)
        return;
    found->setP1x(truncated(points.at(0).x()));
    found->setP1y(truncated(points.at(0).y()));
    found->setP2x(truncated(points.at(1).x()));
    found->setP2y(truncated(points.at(1).y()));
    found->setP3x(truncated(points.at(2).x()));
    found->setP3y(truncated(points.at(2).y()));
    // With exactly three points the fourth keeps whatever was stored before. Points after the
    // fourth are ignored.
    if (points.size() >= 4) {
        found->setP4x(truncated(points.at(3).x()));
        found->setP4y(truncated(points.at(3).y()));
    }
}

QList<QPointF> VUKDataManager::pointsForDocumentAtIndex(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    if (!found)
        return {};
    // A known document always gives four points, including when setPoints() was last given three.
    // Coordinates come back as whole numbers, so a point set at 10.7 reads 10.
    return {QPointF(double(found->p1x()), double(found->p1y())), QPointF(double(found->p2x()), double(found->p2y())),
        QPointF(double(found->p3x()), double(found->p3y())), QPointF(double(found->p4x()), double(found->p4y()))};
}

void VUKDataManager::setDocumentCompleteForDocIndex(qint64 docIndex, bool complete)
{
    if (const VUKDocumentPtr found = document(docIndex))
        found->setComplete(complete);
}

bool VUKDataManager::isDocumentComplete(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    // An unknown document counts as not complete.
    return found && found->complete();
}

// Finds where work should resume, as an index counted from 1. When arbitrating it is the first
// document not complete; otherwise it is the one before the first document that has no type yet.
qint64 VUKDataManager::highestViewedDocIndexUsingArbitrating(bool arbitrating)
{
    const VUKDataContext *context = batchDC();
    const VUKDocumentList documents
        = context ? VUKBatchRecord::as<VUKDocument>(context->documentManager()->allObjects()) : VUKDocumentList();
    const qint64 count = documents.size();
    // These starting values stand when the loop finds nothing to stop at. With 5 documents all
    // complete, arbitrating starts at 6 and is brought back to 5 below; without arbitration the
    // value is 5 from the start.
    qint64 index = arbitrating ? count + 1 : count;
    for (qint64 position = 0; position < count; ++position) {
        const VUKDocument &document = *documents.at(position);
        if (arbitrating && !document.complete()) {
            // position counts from 0 and the result from 1, so a first incomplete document at
            // position 2 gives 3.
            index = position + 1;
            break;
        }
        const QString type = document.currentType();
        // A document counts as untyped when its type is empty or reads "Undefined" in any letter
        // case.
        if (!arbitrating && (type.isEmpty() || type.compare(QLatin1String("Undefined"), Qt::CaseInsensitive) == 0)) {
            // Leaving out the +1 is what selects the previous document: an untyped document at
            // position 2 gives 2, which counted from 1 is the document at position 1.
            index = position; // the document before it
            break;
        }
    }
    index = std::min(index, count);
    // The result is at least 1. That covers an untyped first document, which gives 0 above, and an
    // empty batch, so callers must still check that the batch has documents.
    return index < 1 ? 1 : index;
}

// Climbs from the line through its table and document type record to the owning document, then
// returns that document's position counted from 0, unlike highestViewedDocIndexUsingArbitrating(),
// which counts from 1. An unknown line gives -1; a break in the chain gives NotFound.
qint64 VUKDataManager::documentIndexWithLineId(qint64 lineId)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    if (!line)
        return -1;
    const VUKTablePtr table = line->table();
    const VUKDocumentTypePtr record = table ? table->documentType() : nullptr;
    const VUKDocumentPtr owner = record ? record->document() : nullptr;
    if (!owner)
        return NotFound;
    const VUKDObjectList documents = batchDC()->documentManager()->allObjects();
    for (qsizetype position = 0; position < documents.size(); ++position) {
        // Documents are matched by being the same object, so two documents with equal contents are
        // not confused.
        if (documents.at(position).get() == owner.get())
            return position;
    }
    return NotFound;
}

// ---- Sections and tables ----------------------------------------------------------------

qint64 VUKDataManager::countOfSectionsWithDocIndex(qint64 docIndex, const QString &type)
{
    const VUKDataContext *context = batchDC();
    return context ? context->countOfSectionsWithDocIndex(docIndex, type) : 0;
}

VUKTablePtr VUKDataManager::tableForDocIndex(
    qint64 docIndex, const QString &documentType, const QString &tableType, qint64 section)
{
    const VUKDataContext *context = batchDC();
    return context ? context->tableForDocIndex(docIndex, documentType, tableType, section) : nullptr;
}

// The form without a section means section 0.
VUKTablePtr VUKDataManager::tableForDocIndex(qint64 docIndex, const QString &documentType, const QString &tableType)
{
    return tableForDocIndex(docIndex, documentType, tableType, 0);
}

VUKTablePtr VUKDataManager::tableForLineId(qint64 lineId)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    return line ? line->table() : nullptr;
}

void VUKDataManager::setSection(qint64 section, qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    if (const VUKTablePtr table = context ? context->tableWithTableId(tableId) : nullptr)
        table->setSection(section);
}

void VUKDataManager::setPage(qint64 page, qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    if (const VUKTablePtr table = context ? context->tableWithTableId(tableId) : nullptr)
        table->setPage(page);
}

VUKExpectedColumnList VUKDataManager::expectedColumnsForTableId(qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    return context ? context->expectedColumnsWithTableId(tableId) : VUKExpectedColumnList();
}

// Removes a table from the bottom up: what hangs on each field, then the field, then the line, and
// last the table. An unknown table id changes nothing.
void VUKDataManager::deleteSectionDataForTableId(qint64 tableId)
{
    VUKDataContext *context = batchDC();
    const VUKTablePtr table = context ? context->tableWithTableId(tableId) : nullptr;
    if (!table)
        return;
    for (const VUKLinePtr &line : context->linesWithTableId(table->tableId())) {
        for (const VUKFieldPtr &field : line->fields()) {
            // Rectangle and audit are found by the field's id, so they are removed while the field
            // they belong to is still there.
            if (const VUKCoordsPtr coords = context->coordsWithFieldId(field->fieldId()))
                context->coordsManager()->deleteObject(coords);
            if (const VUKAuditPtr audit = context->auditWithFieldId(field->fieldId()))
                context->auditManager()->deleteObject(audit);
            context->fieldManager()->deleteObject(field);
        }
        context->lineManager()->deleteObject(line);
    }
    // The table's columns, and whatever else it holds, go with it.
    context->tableManager()->deleteObject(table);
}

// Empties the document's data for one form type by deleting its tables one after another. The
// document record itself is not deleted here.
void VUKDataManager::deleteDocumentDataByDocIndex(qint64 docIndex, const QString &type)
{
    const VUKDataContext *context = batchDC();
    if (!context)
        return;
    for (const VUKTablePtr &table : context->tablesForDocumentIndex(docIndex, type))
        deleteSectionDataForTableId(table->tableId());
}

// ---- Display lists ----------------------------------------------------------------------

QList<VUKLineData> VUKDataManager::displayListForDocIndex(
    qint64 docIndex, qint32 configTableType, qint64 section, bool, qint64 *tableId)
{
    // Finds the table from the document's current type, the kind of table and the section, and
    // lets the builder turn its lines into rows. The unnamed bool has no effect on the result.
    const VUKDataContext *context = batchDC();
    const VUKDocumentPtr found = document(docIndex);
    const VUKTablePtr table = context ? context->tableForDocIndex(docIndex, found ? found->currentType() : QString(),
                                  tableTypeText(configTableType), section)
                                      : nullptr;
    const qint64 id = table ? table->tableId() : 0;
    // Written before the early return, so a caller passing a pointer always gets an answer: the
    // table's id, or 0 when there is no table and the list is empty.
    if (tableId)
        *tableId = id;
    if (!table)
        return {};
    // The builder is given the lines under audit and the passes by visit besides the context,
    // because neither is found through the context. Rows are built anew on each call.
    return VUKDisplayListBuilder(*context, m_auditingLines, m_reviewVisits).rowsOfTable(id);
}

QList<VUKLineData> VUKDataManager::displayListForDocIndex(qint64 docIndex, qint32 configTableType, qint64 *tableId)
{
    return displayListForDocIndex(docIndex, configTableType, 0, false, tableId);
}

void VUKDataManager::addAuditingLine(const VUKLinePtr &line)
{
    // The line goes into the set that the display list builder is given and is also flagged
    // itself, so both have to be kept in agreement.
    if (!line)
        return;
    m_auditingLines.insert(line);
    setAudit(true, line.get());
}

void VUKDataManager::setAudit(bool audit, VUKLine *line)
{
    if (line)
        line->setAudit(audit);
}

// ---- Fields ---------------------------------------------------------------------------------

VUKFieldPtr VUKDataManager::storeFieldValue(
    qint64 lineId, qint64 columnIndex, qint64 tableId, const QString &cellValue, qint32 markedState, bool overridden)
{
    // Stores the value without announcing it. Callers emit the signal suited to the whole change:
    // setFieldValueForLineId() does so at once, decideField() after its remaining steps, and
    // saveLineWithDocumentIndex() once for the new row.
    VUKDataContext *context = batchDC();
    return context ? context->setFieldValueForLineId(lineId, columnIndex, tableId, cellValue, markedState, overridden)
                   : nullptr;
}

// The last argument is not used.
qint64 VUKDataManager::setFieldValueForLineId(qint64 lineId, qint64 columnIndex, qint64 tableId,
    const QString &cellValue, qint32 markedState, bool overridden, qint32)
{
    const VUKFieldPtr field = storeFieldValue(lineId, columnIndex, tableId, cellValue, markedState, overridden);
    const VUKLinePtr line = field ? field->line() : nullptr;
    const VUKTablePtr table = line ? line->table() : nullptr;
    // A signal needs a table and a row to name. A field without them is still stored and its id
    // returned, but nothing is announced; -1 means that no field was stored.
    if (!table)
        return field ? field->fieldId() : -1;
    Q_EMIT m_notifier->fieldChanged(table->tableId(), line->lineOrder(), columnIndex);
    return field->fieldId();
}

// Applies one decision about a field as a whole: the value first, then the keyers' values, the
// review record, the arbitration type and the statistics, and a single signal at the end. The
// later parts are optional, and a part absent from the decision leaves what is stored alone.
qint64 VUKDataManager::decideField(const VUKFieldDecision &decision, VUKBatchInfo &batchInfo)
{
    const VUKFieldPtr field = storeFieldValue(decision.lineId, decision.columnIndex, decision.tableId, decision.value,
        decision.markedState, decision.overridden);
    const qint64 fieldId = field ? field->fieldId() : -1;
    const VUKLinePtr line = field ? field->line() : nullptr;
    const VUKTablePtr table = line ? line->table() : nullptr;
    // The value has already been stored when this test is made. What follows needs the table, so
    // without one the method stops and reports -1.
    if (!table)
        return -1;
    // An absent list and an empty list differ: absent keeps the stored keyer values, while an
    // empty one removes those of both A and B and writes nothing back.
    if (decision.keyerValues) {
        // A header field's keyer values are kept under its line's label.
        QString name;
        if (table->type().compare(kVUKSingleTableType, Qt::CaseInsensitive) == 0) {
            const VUKFieldList fields = line->fields();
            // The label is the line's first field, and its data name identifies the header row. A
            // line without fields yields a null name.
            name = fields.isEmpty() ? QString() : fields.first()->dataPropertyName();
        } else if (const VUKExpectedColumnPtr column = field->expectedColumn()) {
            name = column->dataPropertyName();
        }
        VUKKeyerValues keyerValues(*batchDC());
        // Both roles are cleared before the new values are written. If the decision holds a value
        // for A only, an older value for B would otherwise remain and look like a current
        // difference.
        for (const QString &role : {QStringLiteral("A"), QStringLiteral("B")})
            keyerValues.remove(table->tableId(), fieldId, name, role);
        for (const VUKFieldDecision::KeyerValue &kept : *decision.keyerValues)
            keyerValues.setValue(
                kept.value, kept.markedState, kept.overridden, fieldId, table->tableId(), name, kept.role);
    }
    // Runs after the value is stored and takes the earlier value from the decision, as the field
    // no longer holds it. An audit state of 2 removes the review record without making a new one.
    if (decision.reviewedFrom)
        setFieldReviewDataForAuditState(decision.auditState, *decision.reviewedFrom, fieldId, decision.value);
    if (decision.arbType)
        field->setArbType(VUKFieldDecision::text(*decision.arbType));
    if (const std::optional<VUKFieldDecision::Count> &count = decision.count)
        batchInfo.updateStatsWithChangedDoc(
            count->document, count->section, VUKFieldDecision::text(count->tableKey), count->columnKey, count->row);
    // Emitted last, so that a view refreshing on this signal reads the finished decision and not a
    // field with its new value but old review state.
    Q_EMIT m_notifier->fieldChanged(table->tableId(), line->lineOrder(), decision.columnIndex);
    return fieldId;
}

QString VUKDataManager::fieldDataPropertyNameWithFieldId(qint64 fieldId)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    return field ? field->dataPropertyName() : QStringLiteral("");
}

VUKFieldPtr VUKDataManager::fieldWithFieldId(qint64 fieldId)
{
    const VUKDataContext *context = batchDC();
    return context ? context->fieldWithFieldId(fieldId) : nullptr;
}

QString VUKDataManager::fieldValueWithFieldId(qint64 fieldId)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    return field ? field->value() : QStringLiteral("");
}

qint64 VUKDataManager::fieldIdForLineId(qint64 lineId, qint64 tableId, qint64 columnIndex)
{
    // A column index has meaning only within its table, so the index is first resolved to the
    // column record, whose id then picks the field on the line. -1 is returned when either step
    // finds nothing.
    const VUKDataContext *context = batchDC();
    const VUKExpectedColumnPtr column = context ? context->expectedColumnWithTableId(tableId, columnIndex) : nullptr;
    const VUKFieldPtr field = column ? context->fieldWithLineIdRefExpectedColumnId(lineId, column->oid()) : nullptr;
    return field ? field->fieldId() : -1;
}

QString VUKDataManager::fieldValueWithColumnIndex(qint64 columnIndex, qint64 rowIndex, qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    // Works like fieldIdForLineId() but starts from a row position, which needs one more lookup.
    // Each step is tried only if the one before succeeded, so a non-null column implies a context.
    const VUKLinePtr line = context ? context->lineWithTableId(tableId, rowIndex) : nullptr;
    const VUKExpectedColumnPtr column = line ? context->expectedColumnWithTableId(tableId, columnIndex) : nullptr;
    const VUKFieldPtr field
        = column ? context->fieldWithLineIdRefExpectedColumnId(line->lineId(), column->oid()) : nullptr;
    return field ? field->value() : QStringLiteral("");
}

VUKFieldPtr VUKDataManager::fieldWithLineId(qint64 lineId, qint32 singleFieldType)
{
    // The kind is passed on below as a configuration row id, so any other number would match some
    // unrelated row instead of failing.
    if (singleFieldType != kLabelField && singleFieldType != kValueField)
        return nullptr;
    const VUKDataContext *context = batchDC();
    // The header's label and value columns are made from configuration rows
    // 0 and 1.
    return context ? context->fieldWithLineIdConfigRowId(lineId, singleFieldType) : nullptr;
}

qint64 VUKDataManager::singleFileIdForTableId(qint64 tableId, qint64 lineOrder, qint32 singleFieldType)
{
    const VUKDataContext *context = batchDC();
    const VUKLinePtr line = context ? context->lineWithTableId(tableId, lineOrder) : nullptr;
    const VUKFieldPtr field = line ? fieldWithLineId(line->lineId(), singleFieldType) : nullptr;
    return field ? field->fieldId() : -1;
}

qint64 VUKDataManager::fieldIdWithLineId(qint64 lineId, qint64 configRowId, qint32 configTableType)
{
    VUKFieldPtr field;
    // For a header table the value field is meant whatever configRowId says. For a detail table
    // configRowId chooses the column. Any other kind of table leaves the field null and gives -1.
    if (configTableType == VUKCConfigTableTypeSingle) {
        field = fieldWithLineId(lineId, kValueField);
    } else if (configTableType == VUKCConfigTableTypeTable) {
        const VUKDataContext *context = batchDC();
        field = context ? context->fieldWithLineIdConfigRowId(lineId, configRowId) : nullptr;
    }
    return field ? field->fieldId() : -1;
}

VUKFieldList VUKDataManager::detailFieldsWithLineId(qint64 lineId)
{
    return detailFieldsWithLineId(lineId, false);
}

VUKFieldList VUKDataManager::detailFieldsWithLineId(qint64 lineId, bool useArbFields)
{
    VUKDataContext *context = batchDC();
    return context ? context->fieldListWithLineId(lineId, useArbFields) : VUKFieldList();
}

std::optional<VUKFieldList> VUKDataManager::headerFieldsWithDocIndex(qint64 docIndex, qint64 section)
{
    VUKDataContext *context = batchDC();
    return context ? context->headerFieldsWithDocIndex(docIndex, section) : std::nullopt;
}

std::optional<VUKFieldList> VUKDataManager::headerFieldsWithDocIndex(qint64 docIndex)
{
    return headerFieldsWithDocIndex(docIndex, qint64(0));
}

std::optional<VUKFieldList> VUKDataManager::headerFieldsWithDocIndex(qint64, qint64 tableId, qint64)
{
    // Only the table id decides the result in this overload; the two unnamed arguments are
    // ignored. An unknown table gives nullopt, which differs from a table with no header fields.
    VUKDataContext *context = batchDC();
    const VUKTablePtr table = context ? context->tableWithTableId(tableId) : nullptr;
    if (!table)
        return std::nullopt;
    return context->headerFieldListForTable(table.get());
}

VUKFieldList VUKDataManager::headerNameWithDocIndex(qint64 docIndex)
{
    VUKDataContext *context = batchDC();
    const VUKDocumentPtr found = document(docIndex);
    if (!found)
        return {};
    // Names are taken from section 0 of the document's current type. The context needs no test
    // here, as a found document could only come from it. When there is no header table, 0 is
    // passed on as the table id.
    const VUKTablePtr table = context->tableForDocIndex(docIndex, found->currentType(), kVUKSingleTableType, 0);
    return context->headerNameListWithDocId(found->documentId(), table ? table->tableId() : 0);
}

VUKFieldList VUKDataManager::headerNameWithDocIndex(qint64 docIndex, qint64)
{
    return headerNameWithDocIndex(docIndex);
}

QString VUKDataManager::headerTextWithDocIndex(qint64 docIndex, const QString &tableType, qint64 configId)
{
    const VUKDataContext *context = batchDC();
    // The column is looked up in section 0, whichever section the caller is showing.
    const VUKExpectedColumnPtr column
        = context ? context->expectedColumnWithDocIndex(docIndex, tableType, 0, configId) : nullptr;
    return column ? column->headerText() : QStringLiteral("");
}

// ---- Lines ----------------------------------------------------------------------------------

VUKLinePtr VUKDataManager::addLine(qint64 tableId, qint64 rowIndex, bool inserted)
{
    // Adds the line without a signal. Methods that go on to fill the line use this one and
    // announce the row afterwards, so that no view reads a row with its fields still to come.
    VUKDataContext *context = batchDC();
    return context ? context->addLineWithTableId(tableId, rowIndex, inserted) : nullptr;
}

qint64 VUKDataManager::addLineWithTableId(qint64 tableId, qint64 rowIndex, bool inserted)
{
    const VUKLinePtr line = addLine(tableId, rowIndex, inserted);
    if (!line)
        return -1;
    // Announced at once, since this method adds nothing more to the line. The range covers the one
    // new row, and a line that could not be added is not announced.
    Q_EMIT m_notifier->linesInserted(tableId, rowIndex, rowIndex);
    return line->lineId();
}

qint64 VUKDataManager::addLineWithTableId(qint64 tableId, qint64 rowIndex)
{
    return addLineWithTableId(tableId, rowIndex, false);
}

qint64 VUKDataManager::addLineWithTableId(qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    if (!context)
        return -1;
    // The present number of lines is the index of the new one: with rows 0 to 3 the line is added
    // at 4.
    return addLineWithTableId(tableId, context->linesWithTableId(tableId).size(), false);
}

// Inserts a filled row on behalf of a keyer: it makes room, adds the line, then creates a field
// and its rectangle for each value, and announces the row when all that is done. It returns the
// line's id, or -1 when the table is unknown or the line could not be made.
qint64 VUKDataManager::addDetailForUser(
    const QString &user, qint64 tableId, qint64 rowIndex, const QList<VUKFieldData> &dataFields)
{
    VUKDataContext *context = batchDC();
    const VUKTablePtr table = context ? context->tableWithTableId(tableId) : nullptr;
    if (!table)
        return -1;
    for (const VUKLinePtr &line : table->lines()) {
        // Rows at or after the insertion point move down by one. Inserting at 1 into rows 0, 1, 2
        // turns them into 0, 2, 3 and leaves 1 free. This comes before the new line is added,
        // which would otherwise be moved as well.
        if (line->lineOrder() >= rowIndex)
            line->setLineOrder(line->lineOrder() + 1);
    }
    const VUKLinePtr line = addLine(tableId, rowIndex, true);
    if (!line)
        return -1;
    const qint64 lineId = line->lineId();

    // The user is matched to a keyer without regard to letter case. When no keyer matches, the
    // fields are stored with keyer id 0.
    const VUKKeyerPtr keyer = VUKBatchRecord::as<VUKKeyer>(
        context->keyerManager()->singleObjectUsingFilter([&user](const VUKDDataObject &record) {
            return VUKStringExtensions::equalsIgnoringCase(
                record.valueForKey(QStringLiteral("userid")).toString(), user);
        }));
    const qint64 keyerId = keyer ? keyer->oid() : 0;

    const VUKExpectedColumnList columns = context->expectedColumnsWithTableId(tableId);
    // Values and columns are paired by position, so dataFields must be in column order. With 5
    // values and 3 columns, 3 fields are made and the last 2 values are dropped.
    const qsizetype count = std::min(dataFields.size(), columns.size());
    for (qsizetype index = 0; index < count; ++index) {
        const VUKFieldData &entry = dataFields.at(index);
        const VUKFieldPtr field = VUKBatchRecord::as<VUKField>(context->fieldManager()->createObject());
        const VUKCoordsPtr coords = VUKBatchRecord::as<VUKCoords>(context->coordsManager()->createObject());
        // Both records are tested before either is added, so a field is not left in the batch
        // without its rectangle.
        if (!field || !coords)
            break;
        field->setRefKeyerId(keyerId);
        field->setLine(line.get());
        field->setValue(entry.value());
        field->setExpectedColumn(columns.at(index).get());
        field->setOverrideValidation(false);
        coords->setField(field.get());
        coords->setX(truncated(entry.focusRect().x()));
        coords->setY(truncated(entry.focusRect().y()));
        coords->setWidth(truncated(entry.focusRect().width()));
        coords->setHeight(truncated(entry.focusRect().height()));
        // Records are handed to their managers after being filled in, so that the batch does not
        // hold half-set ones.
        context->fieldManager()->addObject(field);
        context->coordsManager()->addObject(coords);
    }
    Q_EMIT m_notifier->linesInserted(tableId, rowIndex, rowIndex);
    return lineId;
}

// The two arguments must describe the same line: lineOrder decides which rows move up, and lineId
// decides which line is deleted.
void VUKDataManager::deleteDetailWithTableId(qint64 tableId, qint64 lineOrder, qint64 lineId)
{
    VUKDataContext *context = batchDC();
    if (!context)
        return;
    for (const VUKLinePtr &line : context->linesWithTableId(tableId)) {
        // Rows after the deleted one move up by one. Deleting row 1 of 0, 1, 2, 3 turns 2 and 3
        // into 1 and 2. The comparison is strict, so the line about to go is not moved itself.
        if (line->lineOrder() > lineOrder)
            line->setLineOrder(line->lineOrder() - 1);
    }
    if (const VUKLinePtr line = context->lineWithLineId(lineId)) {
        context->lineManager()->deleteObject(line);
        // The signal gives the position the row had before its deletion, and is emitted only if a
        // line was found and deleted.
        Q_EMIT m_notifier->linesRemoved(tableId, lineOrder, lineOrder);
    }
}

void VUKDataManager::deleteDetailsWithTableId(qint64 tableId)
{
    // Emits no signal of its own, unlike deleteDetailWithTableId(), so a caller showing the table
    // has to refresh it.
    if (VUKDataContext *context = batchDC())
        context->deleteLinesWithTableId(tableId);
}

// Copies a line to the end of the detail table of the given document, form type and section. The
// source line stays where it is, though audits on the fields copied from it become accepted.
// Without a target table nothing is changed.
void VUKDataManager::saveLineWithDocumentIndex(
    qint64 docIndex, const QString &documentType, qint64 lineId, qint64 section)
{
    VUKDataContext *context = batchDC();
    const VUKTablePtr target
        = context ? context->tableForDocIndex(docIndex, documentType, kVUKDetailTableType, section) : nullptr;
    if (!target)
        return;
    const qint64 targetId = target->tableId();
    const VUKExpectedColumnList columns = context->expectedColumnsWithTableId(targetId);

    // The source's fields by their column's data name, keyer fields included:
    // only those the line holds, since an empty field made for a keyer column
    // would stand for a keyer value nobody gave (a line has a keyer field only
    // where that keyer's value differed).
    QHash<QString, VUKFieldPtr> sourceFields;
    const VUKLinePtr sourceLine = context->lineWithLineId(lineId);
    for (const VUKFieldPtr &field : sourceLine ? sourceLine->fields() : VUKFieldList()) {
        const VUKExpectedColumnPtr column = field->expectedColumn();
        // The first field met for a data name is kept if the line has more than one, so the order
        // of the line's fields decides.
        if (column && !sourceFields.contains(column->dataPropertyName()))
            sourceFields.insert(column->dataPropertyName(), field);
    }

    // The line is added silently at the end of the target, and its row is announced only after the
    // columns below are filled.
    const VUKLinePtr newLine = addLine(targetId, context->linesWithTableId(targetId).size(), false);
    const qint64 newLineId = newLine ? newLine->lineId() : -1;
    for (qsizetype index = 0; index < columns.size(); ++index) {
        // Columns are matched by data name and not by position, as two form types may arrange them
        // differently: a value in the source's third column may belong in the target's first.
        const VUKFieldPtr source = sourceFields.value(columns.at(index)->dataPropertyName());
        if (source) {
            const VUKAuditList audits = source->audits();
            // Taking the line over settles the review of the source field, so its first audit is
            // marked as accepted.
            if (!audits.isEmpty())
                audits.constFirst()->setAccepted(true);
        }
        // Every target column gets its value stored, including one the source lacks, which
        // receives an empty value, marked state 0 and no override.
        const VUKFieldPtr field
            = storeFieldValue(newLineId, index, targetId, source ? source->value() : QStringLiteral(""),
                source ? VUKField::markedStateFromString(source->markedState()) : 0,
                source && source->overrideValidation());
        if (!field)
            continue;
        const qint64 fieldId = field->fieldId();
        // An audit found under the copy's field id is removed, so the copied field starts without
        // a review decision of its own.
        if (const VUKAuditPtr audit = context->auditWithFieldId(fieldId))
            context->auditManager()->deleteObject(audit);
        // Uses the same map of source fields, which is why keyer fields were left in it above: the
        // values of keyers A and B follow the field to its new line.
        VUKKeyerValues(*context).copyValues(
            sourceFields, false, columns.at(index)->dataPropertyName(), fieldId, targetId);
    }
    // The row is read back from the line and not assumed. If the line could not be added the order
    // is -1 and no signal is sent.
    if (const qint64 order = lineOrderWithLineId(newLineId); order >= 0)
        Q_EMIT m_notifier->linesInserted(targetId, order, order);
}

VUKLinePtr VUKDataManager::lineWithLineId(qint64 lineId)
{
    const VUKDataContext *context = batchDC();
    return context ? context->lineWithLineId(lineId) : nullptr;
}

VUKLineList VUKDataManager::linesOfDocument(qint64 docIndex, const QString &tableType, qint64 section)
{
    const VUKDataContext *context = batchDC();
    // An unknown document is passed on as id -1, with the intent that it matches no stored
    // document.
    const VUKDocumentPtr found = document(docIndex);
    return context ? context->lineListWithDocId(found ? found->documentId() : -1, tableType, section) : VUKLineList();
}

VUKLineList VUKDataManager::detailLinesWithDocIndex(qint64 docIndex, qint64 section)
{
    return linesOfDocument(docIndex, kVUKDetailTableType, section);
}

VUKLineList VUKDataManager::detailLinesWithDocIndex(qint64 docIndex)
{
    return detailLinesWithDocIndex(docIndex, 0);
}

VUKLineList VUKDataManager::headerLinesWithDocIndex(qint64 docIndex, qint64 section)
{
    return linesOfDocument(docIndex, kVUKSingleTableType, section);
}

VUKLineList VUKDataManager::headerLinesWithDocIndex(qint64 docIndex)
{
    return headerLinesWithDocIndex(docIndex, 0);
}

qint64 VUKDataManager::lineOrderWithLineId(qint64 lineId)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    return line ? line->lineOrder() : -1;
}

qint64 VUKDataManager::lineOrderWithFieldId(qint64 fieldId)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    // A field may have no line id, which is reported as -1 just like an unknown field.
    const std::optional<qint64> lineId = field ? field->lineId() : std::nullopt;
    return lineId ? lineOrderWithLineId(*lineId) : -1;
}

qint64 VUKDataManager::columnOrderWithFieldId(qint64 fieldId)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    const VUKExpectedColumnPtr column = field ? field->expectedColumn() : nullptr;
    return column ? column->columnOrder() : -1;
}

bool VUKDataManager::isLineInsertedWithLineId(qint64 lineId)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    // The mark may be absent on a line; an absent mark reads as not inserted.
    return line && line->inserted().value_or(false);
}

qint64 VUKDataManager::countInsertedLinesWithTableId(qint64 tableId)
{
    const VUKDataContext *context = batchDC();
    if (!context)
        return 0;
    const VUKLineList lines = context->linesWithTableId(tableId);
    return std::count_if(
        lines.cbegin(), lines.cend(), [](const VUKLinePtr &line) { return line->inserted().has_value(); });
}

// ---- Counts -----------------------------------------------------------------------------------

qint64 VUKDataManager::totalRecordsCount()
{
    // Each count in this section is worked out from the context at the time of the call by a
    // short-lived VUKBatchCounts. Nothing is cached here, so results follow edits but repeated
    // calls repeat the work. Without a context they are 0.
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).totalRecordsCount() : 0;
}

qint64 VUKDataManager::totalCharsCount()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).totalCharsCount() : 0;
}

qint64 VUKDataManager::totalCharsCountForDocumentIndex(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    // A found document implies a context, so batchDC() can be dereferenced directly.
    return found ? VUKBatchCounts(*batchDC()).totalCharsCountForDocument(*found) : 0;
}

qint64 VUKDataManager::fieldsCountUsingBlanks(bool usingBlanks)
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).fieldsCountUsingBlanks(usingBlanks) : 0;
}

qint64 VUKDataManager::fieldsCountWithArbA()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).fieldsCountWithArbType(u'A') : 0;
}

qint64 VUKDataManager::fieldsCountWithArbB()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).fieldsCountWithArbType(u'B') : 0;
}

qint64 VUKDataManager::fieldsCountWithArbC()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).fieldsCountWithArbType(u'C') : 0;
}

qint64 VUKDataManager::arbitrateRecordCount()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).arbitrateRecordCount() : 0;
}

qint64 VUKDataManager::reviewDifferencesCount()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchCounts(*context).reviewDifferencesCount() : 0;
}

qint64 VUKDataManager::changesAmountFromString(const QString &from, const QString &to)
{
    return VUKEditDistance::changesAmount(from, to);
}

VUKFieldList VUKDataManager::allFields()
{
    const VUKDataContext *context = batchDC();
    return context ? VUKBatchRecord::as<VUKField>(context->fieldManager()->allObjects()) : VUKFieldList();
}

// ---- Focus rectangles ----------------------------------------------------------------------

QRectF VUKDataManager::fieldRectangleWithFieldId(qint64 fieldId)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    // The first rectangle stands for the field. A null rectangle is returned when the field is
    // unknown or has none.
    const VUKCoordsList rectangles = field ? field->coords() : VUKCoordsList();
    if (rectangles.isEmpty())
        return QRectF();
    const VUKCoords &rectangle = *rectangles.constFirst();
    return QRectF(double(rectangle.x()), double(rectangle.y()), double(rectangle.width()), double(rectangle.height()));
}

void VUKDataManager::setRectangleByFieldId(qint64 fieldId, const QRectF &rectangle)
{
    // A rectangle of four zeros means that no position is known, so it is ignored and does not
    // overwrite one stored earlier. A rectangle with a single non-zero part is stored.
    if (rectangle.x() == 0 && rectangle.y() == 0 && rectangle.width() == 0 && rectangle.height() == 0)
        return;
    // A rectangle without its field would be written nowhere.
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    // Keyer fields hold a value kept for comparison, not a place on the image, so they are given
    // no rectangle.
    if (!field || isKeyerField(*field))
        return;
    VUKDataContext *context = batchDC();
    VUKCoordsPtr coords = context->coordsWithFieldId(fieldId);
    // An existing rectangle is changed in place. A new one is filled in first and joins the batch
    // at the end, so isNew has to be remembered until then.
    const bool isNew = !coords;
    if (isNew) {
        coords = VUKBatchRecord::as<VUKCoords>(context->coordsManager()->createObject());
        if (!coords)
            return;
        coords->setFieldId(fieldId);
    }
    // Parts are cut to whole pixels toward zero one by one, so x 10.8 with width 5.9 is stored as
    // 10 and 5.
    coords->setX(truncated(rectangle.x()));
    coords->setY(truncated(rectangle.y()));
    coords->setWidth(truncated(rectangle.width()));
    coords->setHeight(truncated(rectangle.height()));
    if (isNew)
        context->coordsManager()->addObject(coords);
}

void VUKDataManager::deleteAllCoordsByDocIndex(qint64 docIndex)
{
    if (VUKDataContext *context = batchDC())
        context->deleteAllCoordsByDocIndex(docIndex);
}

// ---- Arbitration pairs ----------------------------------------------------------------------

std::optional<VUKArbitrationPairList> VUKDataManager::arbitrationPairsWithDocIndex(qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    return batchDC() ? batchDC()->arbitrationPairsWithDocId(found ? found->documentId() : -1) : std::nullopt;
}

void VUKDataManager::setArbitrationPairs(const QMap<qint64, qint64> &pairs, qint64 docIndex)
{
    const VUKDocumentPtr found = document(docIndex);
    if (!found)
        return;
    VUKDataContext *context = batchDC();
    // The map replaces the document's pairs and is not merged with them, so an empty map removes
    // them all.
    for (const VUKArbitrationPairPtr &pair :
        context->arbitrationPairsWithDocId(found->documentId()).value_or(VUKArbitrationPairList()))
        context->arbitrationPairManager()->deleteObject(pair);
    // The key is the line from A and the value its partner from B. A map holds each key once, so a
    // line from A has at most one partner, and the pairs are added in ascending order of A's line
    // id.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const VUKArbitrationPairPtr pair
            = VUKBatchRecord::as<VUKArbitrationPair>(context->arbitrationPairManager()->createObject());
        if (!pair)
            return;
        pair->setDocument(found.get());
        pair->setLineIdA(it.key());
        pair->setLineIdB(it.value());
        context->arbitrationPairManager()->addObject(pair);
    }
}

// ---- Lines by form type ------------------------------------------------------------------------

VUKLineList VUKDataManager::linesWithDocumentType(const QString &documentType, qint32 configTableType)
{
    const VUKDataContext *context = batchDC();
    return context ? context->lineListWithDocumentType(documentType, tableTypeText(configTableType)) : VUKLineList();
}

qint64 VUKDataManager::countLinesWithDocumentType(const QString &documentType, qint32 configTableType)
{
    return linesWithDocumentType(documentType, configTableType).size();
}

VUKLineList VUKDataManager::linesWithDocumentId(qint64 documentId, qint32 configTableType)
{
    const VUKDataContext *context = batchDC();
    return context ? context->lineListWithDocId(documentId, tableTypeText(configTableType)) : VUKLineList();
}

// ---- Audits ---------------------------------------------------------------------------------------

void VUKDataManager::passFieldByVisit(qint64 fieldId)
{
    // A pass by visit is remembered outside the batch data and creates no Audit record. On saving,
    // passes of fields that are gone or have an Audit by then are left out.
    m_reviewVisits.insert(fieldId);
}

void VUKDataManager::setFieldReviewDataForAuditState(
    qint32 auditState, const QString &oldValue, qint64 fieldId, const QString &fieldValue)
{
    // An audit without its field would be written nowhere.
    if (!fieldWithFieldId(fieldId))
        return;
    // The old record is removed before the state is looked at. State 2 thus clears the review, and
    // any other state starts a fresh record, so a field does not gather several through this
    // method.
    removeAuditDataWithFieldId(fieldId);
    if (auditState == kNotReviewed)
        return;
    VUKDataContext *context = batchDC();
    const VUKAuditPtr audit = VUKBatchRecord::as<VUKAudit>(context->auditManager()->createObject());
    if (!audit)
        return;
    audit->setFieldId(fieldId);
    // A null old value means that none was given, so the current value is recorded as unchanged.
    // An old value that is empty but not null is kept, since the field may really have been blank
    // before.
    audit->setOldValue(oldValue.isNull() ? fieldValue : oldValue);
    // State 0 alone is stored as accepted.
    audit->setAccepted(auditState == 0);
    context->auditManager()->addObject(audit);
}

void VUKDataManager::removeAuditDataWithFieldId(qint64 fieldId)
{
    if (VUKDataContext *context = batchDC())
        context->deleteAuditRowWithFieldId(fieldId);
}

bool VUKDataManager::isAcceptedAuditWithFieldId(qint64 fieldId)
{
    const VUKDataContext *context = batchDC();
    const VUKAuditPtr audit = context ? context->auditWithFieldId(fieldId) : nullptr;
    // False covers two cases, an audit not accepted and no audit, so it does not by itself show
    // that a field was reviewed.
    return audit && audit->accepted();
}

void VUKDataManager::setFieldAuditStateByFieldId(qint64 fieldId, qint32 auditState)
{
    // Here state 2 changes nothing, whereas setFieldReviewDataForAuditState() removes the record
    // for it. Field id 0 is treated as no field.
    if (fieldId == 0 || auditState == kNotReviewed || !fieldWithFieldId(fieldId))
        return;
    VUKDataContext *context = batchDC();
    // An existing audit is updated in place and so keeps its old value, unlike in
    // setFieldReviewDataForAuditState(), which builds the record anew. A record created here has
    // no old value set.
    VUKAuditPtr audit = context->auditWithFieldId(fieldId);
    const bool isNew = !audit;
    if (isNew) {
        audit = VUKBatchRecord::as<VUKAudit>(context->auditManager()->createObject());
        if (!audit)
            return;
        audit->setFieldId(fieldId);
    }
    // State 1 is the one stored as not accepted.
    audit->setAccepted(auditState != 1);
    if (isNew)
        context->auditManager()->addObject(audit);
}

VUKLineList VUKDataManager::linesWithAuditForDocType(const QString &documentType, qint32 configTableType)
{
    const VUKDataContext *context = batchDC();
    return context ? context->auditLineListForDocumentType(documentType, tableTypeText(configTableType))
                   : VUKLineList();
}

VUKFieldList VUKDataManager::fieldsWithAuditForLineId(qint64 lineId, VUKCConfigManager &config)
{
    const VUKLinePtr line = lineWithLineId(lineId);
    if (!line)
        return {};
    const VUKTablePtr table = line->table();
    const VUKFieldList fields = line->fields();
    const VUKCConfigTableTypes kind = VUKCConfigManager::configTableTypesFromString(table ? table->type() : QString());
    // A header line is a label followed by a value, and only the value can be audited. A header
    // line that does not hold exactly two fields gives none.
    if (kind == VUKCConfigTableTypeSingle)
        return fields.size() == 2 ? VUKFieldList{fields.at(1)} : VUKFieldList();
    if (kind != VUKCConfigTableTypeTable)
        return {};
    VUKFieldList audited;
    for (const VUKFieldPtr &field : fields) {
        const qint64 rowId = configRowIdForConfigManager(config, field.get(), line.get(), table.get());
        // On a detail line the configuration decides column by column. A column whose row has no
        // "audit" attribute is taken as not audited, because false is passed as the default.
        if (config.boolConfigRowAttributeWithConfigRowId(rowId, QStringLiteral("audit"), false))
            audited.append(field);
    }
    return audited;
}

qint64 VUKDataManager::configRowIdForFieldId(qint64 fieldId, VUKCConfigManager &config)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    if (!field)
        return -1;
    const VUKLinePtr line = field->line();
    const VUKTablePtr table = line ? line->table() : nullptr;
    // Line and table may be null here. The called method then finds no table kind to work from, so
    // the pointers need no test first.
    return configRowIdForConfigManager(config, field.get(), line.get(), table.get());
}

qint64 VUKDataManager::configRowIdForConfigManager(
    VUKCConfigManager &config, const VUKField *field, const VUKLine *line, const VUKTable *table)
{
    if (!field)
        return -1;
    // The route depends on the kind of table. In a header each line corresponds to a configuration
    // row, so the line's order within the form type identifies it. In a detail table the columns
    // do, so the field's column leads to the row.
    switch (VUKCConfigManager::configTableTypesFromString(table ? table->type() : QString())) {
    case VUKCConfigTableTypeSingle: {
        const VUKDocumentTypePtr record = table ? table->documentType() : nullptr;
        return config.configRowIdForDocType(record ? record->name() : QString(), VUKCConfigTableTypeSingle,
            line ? line->lineOrder() : 0, VUKCConfigRowTypeLine);
    }
    case VUKCConfigTableTypeTable: {
        const VUKDataContext *context = batchDC();
        return context ? context->configRowIdForExpectedColumnId(field->refExpectedColumnId()) : -1;
    }
    // Any other kind of table, or none, has no configuration row to point to.
    default: return -1;
    }
}

// ---- Record guides -----------------------------------------------------------------------

void VUKDataManager::setRecordGuidDataByFieldId(qint64 fieldId, qint64 guideHeight, qint32 coordY)
{
    const VUKFieldPtr field = fieldWithFieldId(fieldId);
    const VUKLinePtr line = field ? field->line() : nullptr;
    // The guide belongs to the line and not to the field, so setting it through any field of a row
    // sets it for the whole row. Keyer fields are refused, as they must not move the guide of the
    // line they sit on.
    if (!line || isKeyerField(*field))
        return;
    line->setGh(guideHeight);
    line->setY(coordY);
}

// ---- Section synchronisation and form-type change -----------------------------------------

void VUKDataManager::syncDocumentWithConfigForDocIndex(
    qint64 docIndex, const QString &documentType, qint64 section, VUKCConfigManager &config)
{
    VUKDataContext *context = batchDC();
    if (!context)
        return;
    // The helper lives for this call only. It works on the same context and gets the notifier, so
    // that its changes to rows can reach the same listeners as edits made here.
    VUKSectionSync(*context, config, *m_notifier).syncDocument(docIndex, documentType, section);
}

void VUKDataManager::loadIntoDocumentMappedField(
    const QString &previousType, qint64 docIndex, VUKCConfigManager &config)
{
    VUKDataContext *context = batchDC();
    if (!context)
        return;
    // previousType names the form type the document had before the change. It has to be passed in,
    // since setDocType() overwrites the type stored on the document.
    VUKFormTypeCarryOver(*context, config, *m_notifier).carryOver(previousType, docIndex);
}
