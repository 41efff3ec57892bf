/*
 * Works out the short progress text of a set by reading its batch file as a stream of element
 * starts. Records are counted along the way, and progress() then chooses between a rejection name,
 * "Done" and a record count. A keyer's count takes the detail lines of each document's current
 * form type. A reviewer's count takes those lines up to the first incomplete document, and within
 * that document just the lines found reviewed. Since only starts are handled, a line under review
 * is closed by the next line, table, form type or document, or by progress() at the end of the
 * file.
 */
#include "VUKBatchProgressCounter.h"

#include "VUKBatch.h"
#include "VUKBundle.h"
#include "VUKPathLock.h"
#include "VUKReviewVisits.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills the one whole-number place of a strings-table format ("%d", "%i",
// "%u" with the length modifiers "l", "ll" or "q", or "%@") with `count`;
// "%%" gives "%". Other text, and any further place, is kept as it is.
QString fillCount(const QString &format, qint64 count)
{
    // "%lld of 100%%" with 5 gives "5 of 100%", and "%d %d" gives "5 %d".
    QString text;
    bool filled = false;
    for (qsizetype index = 0; index < format.size(); ++index) {
        if (format.at(index) != u'%' || index + 1 >= format.size()) {
            text.append(format.at(index));
            continue;
        }
        if (format.at(index + 1) == u'%') {
            text.append(u'%');
            ++index;
            continue;
        }
        qsizetype end = index + 1;
        while (end < format.size() && (format.at(end) == u'l' || format.at(end) == u'q'))
            ++end;
        // The limit of 3 allows at most two length modifiers between the "%" and the letter; "%@"
        // takes none.
        const bool isPlace = end < format.size() && end - index <= 3
            && (format.at(end) == u'd' || format.at(end) == u'i' || format.at(end) == u'u'
                || (format.at(end) == u'@' && end == index + 1));
        if (isPlace && !filled) {
            text.append(QString::number(count));
            filled = true;
            index = end;
        } else {
            // Just the "%" is copied here; the characters after it come round again as ordinary
            // text.
            text.append(u'%');
        }
    }
    return text;
}

// Copies a file to a new file at `copyPath` (which must not exist), with the
// kernel doing the copying. The copy is a short-lived scratch file: unlike
// QFile::copy, nothing is flushed to disk.
bool copyScratchFile(const QString &path, const QString &copyPath)
{
    const int source = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    // O_EXCL makes the call fail if the copy already exists, so the caller removes any leftover
    // first.
    const int target
        = ::open(QFile::encodeName(copyPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool copied = target >= 0;
    while (copied) {
        // With null offsets the kernel advances both file positions itself, so each call goes on
        // where the last one stopped. A result of 0 is the end of the file and leaves `copied`
        // true; an interrupted call is tried again, and any other error ends the loop as a
        // failure.
        const ssize_t count = ::copy_file_range(source, nullptr, target, nullptr, std::size_t(1) << 30, 0);
        if (count == 0)
            break;
        copied = count > 0 || errno == EINTR;
    }
    if (target >= 0)
        ::close(target);
    ::close(source);
    return copied;
}

// Removes a file when the scope ends, whatever way it ends.
class RemovedOnExit {
public:
    explicit RemovedOnExit(QString path) : m_path(std::move(path)) { }
    ~RemovedOnExit() { QFile::remove(m_path); }
    RemovedOnExit(const RemovedOnExit &) = delete;
    RemovedOnExit &operator=(const RemovedOnExit &) = delete;

private:
    QString m_path;
};

} // namespace

// The role is read from the member because the parameter has already been moved from, so
// m_configBatch must be declared before m_keyerType. A null set is accepted.
VUKBatchProgressCounter::VUKBatchProgressCounter(VUKConfigBatchPtr configBatch)
    : m_configBatch(std::move(configBatch)),
      m_keyerType(VUKConfigBatch::keyerTypeFromString(m_configBatch ? m_configBatch->role() : QString()))
{
}

void VUKBatchProgressCounter::parserDidStartElement(const VUKXMLEventParser::ElementStart &element)
{
    const QByteArrayView name = element.name();
    if (name == "Field") {
        startField(element);
    } else if (name == "Audit") {
        // An audit marks its field as reviewed. The flag keeps a field from counting twice when it
        // has several audits or was already passed by its id.
        if (m_reviewedLine && !m_fieldReviewed) {
            m_fieldReviewed = true;
            ++m_lineFieldsReviewed;
        }
    } else if (name == "Line") {
        startLine();
    } else if (name == "Table") {
        endReviewedLine();
        m_currentTableIsDetail = element.attributeValue("type") == QByteArrayView("table");
    } else if (name == "DocumentType") {
        endReviewedLine();
        const std::optional<QByteArrayView> typeName = element.attributeValue("name");
        // Lines under any other form type count nothing, and neither does any line of a document
        // without a current type.
        m_isRecordsOnDocTypeNotDublicate = typeName && m_currentDocType && *typeName == *m_currentDocType;
    } else if (name == "Document") {
        endReviewedLine();
        startDocument(element);
    } else if (name == "Batch") {
        startBatch(element);
    }
}

void VUKBatchProgressCounter::startLine()
{
    endReviewedLine();
    if (!m_isRecordsOnDocTypeNotDublicate || !m_currentTableIsDetail)
        return;
    // For a reviewer, with documents complete, incomplete, complete: the first counts all its
    // lines, the second is checked line by line, and the third adds nothing because
    // m_isAllComplete stays false.
    if (m_keyerType != VUKConfigBatch::KeyerTypeReviewer || m_isAllComplete)
        ++m_totalRecords;
    else if (m_underReview)
        m_reviewedLine = true;
}

void VUKBatchProgressCounter::startField(const VUKXMLEventParser::ElementStart &element)
{
    if (!m_reviewedLine)
        return;
    bool isNumber = false;
    const qint64 fieldId = element.attribute("fieldId").toLongLong(&isNumber);
    // A field whose id is not a number cannot have been passed, but still counts as a field of the
    // line. A line of three fields, one passed and another with an audit, ends with 3 fields and 2
    // reviewed.
    m_fieldReviewed = isNumber && m_passedFieldIds.contains(fieldId);
    ++m_lineFields;
    if (m_fieldReviewed)
        ++m_lineFieldsReviewed;
}

void VUKBatchProgressCounter::endReviewedLine()
{
    // Has to be asked before the counters below are reset for the next line.
    if (reviewedLineComplete())
        ++m_totalRecords;
    m_reviewedLine = false;
    m_lineFields = 0;
    m_lineFieldsReviewed = 0;
    m_fieldReviewed = false;
}

void VUKBatchProgressCounter::startBatch(const VUKXMLEventParser::ElementStart &element)
{
    const std::optional<QByteArrayView> status = element.attributeValue("status");
    if (!status || status->isEmpty())
        return;
    // A status that matches no rejection name leaves the rejection type as it was.
    const QString statusName = QString::fromUtf8(*status);
    VUKBatch::enumerateRejectionTypesMapWithOptions(0, [&](qint32 type, const QString &name, bool &stop) {
        if (name == statusName) {
            m_rejectionType = type;
            stop = true;
        }
    });
}

void VUKBatchProgressCounter::startDocument(const VUKXMLEventParser::ElementStart &element)
{
    const std::optional<QByteArrayView> currentType = element.attributeValue("currentType");
    // Copied because the form types are compared with it in later calls, and a view does not own
    // its bytes.
    m_currentDocType = currentType ? std::optional<QByteArray>(currentType->toByteArray()) : std::nullopt;
    const bool wasAllComplete = m_isAllComplete;
    // A missing attribute also counts as not complete.
    if (element.attributeValue("complete") != QByteArrayView("true"))
        m_isAllComplete = false;
    // Needs the state from before this document: only the first incomplete one is under review.
    m_underReview = m_keyerType == VUKConfigBatch::KeyerTypeReviewer && wasAllComplete && !m_isAllComplete;
    ++m_totalDocuments;
}

QString VUKBatchProgressCounter::progress() const
{
    // A rejection goes before everything else, even when all documents are complete.
    if (m_rejectionType != 0) {
        QString rejectionName;
        VUKBatch::enumerateRejectionTypesMapWithOptions(0, [&](qint32 type, const QString &name, bool &stop) {
            if (type == m_rejectionType) {
                rejectionName = name;
                stop = true;
            }
        });
        return rejectionName;
    }
    const qint64 documentCount = m_configBatch ? m_configBatch->documentCount() : 0;
    // The number of documents must match too: two complete documents of an expected three still
    // give a record count.
    if (documentCount == m_totalDocuments && m_isAllComplete)
        return VUKBundle::text(QStringLiteral("Done"), VUKBundle::MissingKey::EmptyText);
    const bool isReview = m_keyerType == VUKConfigBatch::KeyerTypeReviewer;
    // A record of the page under review that ends the file was not ended by a next element.
    const qint64 records = m_totalRecords + (reviewedLineComplete() ? 1 : 0);
    // The table holds the singular form apart ("1 record keyed").
    const QString key = isReview ? QStringLiteral("RecordsReviewed") : QStringLiteral("RecordsKeyed");
    return fillCount(
        VUKBundle::text(records == 1 ? key + QStringLiteral("One") : key, VUKBundle::MissingKey::EmptyText), records);
}

QString VUKBatchProgressCounter::progressForBatchFile(
    const QString &batchFilePath, const VUKConfigBatchPtr &configBatch)
{
    if (!QFileInfo::exists(batchFilePath))
        return VUKBundle::text(QStringLiteral("NotStarted"), VUKBundle::MissingKey::EmptyText);
    const QString copyPath = batchFilePath + QStringLiteral(".tmp");
    // Counts of the same file share the copy's name: they take turns, and the
    // copy is gone before the next one starts.
    const VUKPathLock lock(copyPath);
    // Declared after the lock and so destroyed before it: the copy is removed while the lock is
    // still held.
    const RemovedOnExit removeCopy(copyPath);
    QFile::remove(copyPath);
    const bool copied = copyScratchFile(batchFilePath, copyPath);

    VUKBatchProgressCounter counter(configBatch);
    // Passed ids are looked at just for lines under review, which only a reviewer has. They are
    // asked for by the batch file's own path, not the copy's.
    if (counter.m_keyerType == VUKConfigBatch::KeyerTypeReviewer)
        counter.setPassedFieldIds(VUKReviewVisits::keptFieldIds(batchFilePath));
    // If the copy could not be made, the batch file itself is read.
    VUKXMLEventParser::parseFile(copied ? copyPath : batchFilePath, counter);
    return counter.progress();
}
