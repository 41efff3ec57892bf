/*
 * Holds the parts of the open set's state that need more than a plain setter. Opening a set
 * numbers its page images from 1, sticky values are stored per document in a list shifted by one,
 * and edits are gathered as sets of distinct places. The current document's sticky values are
 * cached as a shared pointer, which has to be dropped whenever the document or the set changes.
 */
#include "VUKBatchInfo.h"

#include <algorithm>

const QString VUKBatchInfo::PlaceholderText
    = QStringLiteral("This array list uses a one-based indexer (current document)");

VUKBatchInfo::VUKBatchInfo() = default;

VUKBatchInfo::~VUKBatchInfo() = default;

void VUKBatchInfo::setCurrentDocIndex(qint64 currentDocIndex)
{
    if (currentDocIndex == m_currentDocIndex)
        return;
    m_currentDocIndex = currentDocIndex;
    m_currentStickyValues.reset();
}

void VUKBatchInfo::setPageImages(
    const QStringList &fileNames, const QString &defaultDocType, qint64 catalogueDocumentCount)
{
    QStringList pageImages;
    for (const QString &name : fileNames) {
        if (!name.startsWith(u'.'))
            pageImages.append(name);
    }
    // Plain comparison puts "10.tif" before "2.tif", and this order decides the document numbers.
    std::sort(pageImages.begin(), pageImages.end());

    m_imageNames = QStringList{PlaceholderText} + pageImages;
    // The extra entry keeps first() valid even without page images. With "b", ".x" and "a" and a
    // catalogue count of 5, both lists get 3 entries and the document count becomes 2.
    m_docTypes = QStringList(pageImages.size() + 1, defaultDocType);
    m_docTypes.first() = PlaceholderText;
    m_docCount = std::min(catalogueDocumentCount, qint64(pageImages.size()));
}

// ---- Sticky values --------------------------------------------------------------------

VUKStickyValuesPtr VUKBatchInfo::stickyValuesForDocument(qint64 document)
{
    if (document < 1 || document > m_stickyValues.size())
        return nullptr;
    // A reference into the list, so that newly made values stay in the document's slot.
    VUKStickyValuesPtr &values = m_stickyValues[document - 1];
    if (!values)
        values = std::make_shared<VUKStickyValues>();
    return values;
}

void VUKBatchInfo::addStickyValuesFromDictionary(const VUKStickyValues &dictionary, qint64 document)
{
    // Documents are numbered from 1; there is no slot before the first.
    if (document < 1)
        return;
    // Fills up to the slot before the document's: for document 3 and an empty list, two nulls go
    // in and the values are then appended at index 2.
    while (m_stickyValues.size() < document - 1)
        m_stickyValues.append(nullptr);
    if (m_stickyValues.size() >= document) {
        VUKStickyValuesPtr &values = m_stickyValues[document - 1];
        if (!values)
            values = std::make_shared<VUKStickyValues>();
        // Changes the shared object in place, so the cached pointer of the current document sees
        // the new entries as well.
        values->insert(dictionary);
        return;
    }
    m_stickyValues.append(std::make_shared<VUKStickyValues>(dictionary));
}

QVariant VUKBatchInfo::currentDocumentStickyValueForKey(const QString &key)
{
    // A document beyond the list gives null, which is not kept, so values added for it later are
    // still found.
    if (!m_currentStickyValues)
        m_currentStickyValues = stickyValuesForDocument(m_currentDocIndex);
    return m_currentStickyValues ? m_currentStickyValues->value(key) : QVariant();
}

// ---- Edit statistics --------------------------------------------------------------------

void VUKBatchInfo::updateStatsWithChangedDoc(
    qint64 document, qint64 section, const QString &tableKey, const QString &columnKey, qint64 row)
{
    // One pass over the pattern, so that a key holding "%1" is not filled in.
    const QString recordKey
        = QStringLiteral("%1.%2.%3.%4")
              .arg(QString::number(document), QString::number(section), tableKey, QString::number(row));
    // Sets count a place once however often it is edited: two edits of one field add one document,
    // one record and one field.
    m_editedDocuments.insert(document);
    m_editedRecords.insert(recordKey);
    m_editedFields.insert(recordKey + u'.' + columnKey);
}

void VUKBatchInfo::clearStats()
{
    m_editedDocuments.clear();
    m_editedRecords.clear();
    m_editedFields.clear();
}

// ---- Another set --------------------------------------------------------------------------

void VUKBatchInfo::clearValuesOfPreviousSet()
{
    m_stickyValues.clear();
    // Needed because setCurrentDocIndex() keeps the cache when the number stays the same; document
    // 1 of the next set would otherwise show the values of document 1 of this one.
    m_currentStickyValues.reset();
    m_arbitrationRecords.clear();
}
