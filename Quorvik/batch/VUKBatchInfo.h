#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <memory>

// A matched section of the arbitration modes: keyer A's and keyer B's records
// of one form section paired up. The open batch state only keeps, copies and
// empties them; the arbitration modes define what they hold.
class VUKMatchedSection;
using VUKMatchedSectionPtr = std::shared_ptr<VUKMatchedSection>;

// The sticky values one document keeps for the next: values by sticky key.
using VUKStickyValues = QVariantMap;
using VUKStickyValuesPtr = std::shared_ptr<VUKStickyValues>;

// The state of the image set that is open: its ids and folders, the keyer type
// it was opened with, the current document and form type, the page images,
// the flags the finish, reject and submit roads set, the sticky values carried
// from one document to the next, the edited documents, records and fields that
// feed the keying statistics, and the arbitration modes' matched sections.
//
// The main window makes one instance, empty, for the process's whole run and
// hands it to every mode; the image-set mode fills it whenever a set is
// opened. It reads no file and calls no other part.
//
// Threads: everything is read and written on the main thread, except that the
// list of sets, rebuilt on a background thread, reads isBatchLoaded() and
// isMarkedToSubmit(); those two may be read from any thread.
//
// Documents are numbered from 1. The page image list and the form type list
// hold a placeholder at index 0, so that index n belongs to document n.
class VUKBatchInfo {
public:
    // The text at index 0 of imageNames() and docTypes() once a set is open.
    static const QString PlaceholderText;

    // Keyer types: how the set is worked.
    enum KeyType : qint32 { KeyTypeNone = 0, KeyTypeKeying = 1, KeyTypeReview = 2, KeyTypeArbitration = 3 };

    // Empty: no set, every text "", every number 0, every list empty.
    VUKBatchInfo();
    ~VUKBatchInfo();
    VUKBatchInfo(const VUKBatchInfo &) = delete;
    VUKBatchInfo &operator=(const VUKBatchInfo &) = delete;

    // ---- The set and its documents -------------------------------------------

    qint32 keyType() const { return m_keyType; }
    void setKeyType(qint32 keyType) { m_keyType = keyType; }
    // The shown document, from 1.
    qint64 currentDocIndex() const { return m_currentDocIndex; }
    // A different number also forgets the cached sticky values of the document
    // that was current; the same number changes nothing.
    void setCurrentDocIndex(qint64 currentDocIndex);
    QString currentDocType() const { return m_currentDocType; }
    void setCurrentDocType(const QString &currentDocType) { m_currentDocType = currentDocType; }
    qint64 docCount() const { return m_docCount; }
    void setDocCount(qint64 docCount) { m_docCount = docCount; }

    // Page image file names and default form types by document number, each
    // with the placeholder at index 0 once a set is open.
    QStringList &imageNames() { return m_imageNames; }
    const QStringList &imageNames() const { return m_imageNames; }
    void setImageNames(const QStringList &imageNames) { m_imageNames = imageNames; }
    QStringList &docTypes() { return m_docTypes; }
    const QStringList &docTypes() const { return m_docTypes; }
    void setDocTypes(const QStringList &docTypes) { m_docTypes = docTypes; }
    // Numbers the page images of a set being opened: `fileNames` are the
    // names of the files in the set's image folder; those beginning with "."
    // are left out, the others sorted by plain comparison. Both lists become
    // the placeholder followed by one entry per page image (its name, and
    // `defaultDocType`), and docCount() the smaller of `catalogueDocumentCount`
    // and the number of page images.
    void setPageImages(const QStringList &fileNames, const QString &defaultDocType, qint64 catalogueDocumentCount);

    // ---- Flags ---------------------------------------------------------------------

    // A set is open. Safe to read from any thread.
    bool isBatchLoaded() const { return m_batchLoaded.load(std::memory_order_acquire); }
    void setIsBatchLoaded(bool batchLoaded) { m_batchLoaded.store(batchLoaded, std::memory_order_release); }
    // The set waits to be submitted. Safe to read from any thread.
    bool isMarkedToSubmit() const { return m_markedToSubmit.load(std::memory_order_acquire); }
    void setMarkedToSubmit(bool markedToSubmit) { m_markedToSubmit.store(markedToSubmit, std::memory_order_release); }
    // The set is finished.
    bool isCompleteBatch() const { return m_completeBatch; }
    void setCompleteBatch(bool completeBatch) { m_completeBatch = completeBatch; }
    // The user rejected the set.
    bool isRejected() const { return m_rejected; }
    void setRejected(bool rejected) { m_rejected = rejected; }
    bool isTarvexBatch() const { return m_tarvexBatch; }
    void setTarvexBatch(bool tarvexBatch) { m_tarvexBatch = tarvexBatch; }

    // ---- Ids, names and folders --------------------------------------------------

    qint64 batchId() const { return m_batchId; }
    void setBatchId(qint64 batchId) { m_batchId = batchId; }
    qint64 rollId() const { return m_rollId; }
    void setRollId(qint64 rollId) { m_rollId = rollId; }
    QString projectId() const { return m_projectId; }
    void setProjectId(const QString &projectId) { m_projectId = projectId; }
    // The project's name as the catalogue of sets lists it; the window
    // names the project by it when the configuration gives no name.
    QString projectName() const { return m_projectName; }
    void setProjectName(const QString &projectName) { m_projectName = projectName; }
    QString rollName() const { return m_rollName; }
    void setRollName(const QString &rollName) { m_rollName = rollName; }
    // Also names the set's statistics file.
    QString batchName() const { return m_batchName; }
    void setBatchName(const QString &batchName) { m_batchName = batchName; }
    // Where the validator looks for the shipped dictionaries.
    QString dictionaryPath() const { return m_dictionaryPath; }
    void setDictionaryPath(const QString &dictionaryPath) { m_dictionaryPath = dictionaryPath; }
    // The folder of the set's page images.
    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &imagePath) { m_imagePath = imagePath; }
    QString siteIdPath() const { return m_siteIdPath; }
    void setSiteIdPath(const QString &siteIdPath) { m_siteIdPath = siteIdPath; }
    // The folder of the statistics file.
    QString statsPath() const { return m_statsPath; }
    void setStatsPath(const QString &statsPath) { m_statsPath = statsPath; }
    // The batch folder: where "Batch.xml" and its companions are.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &filePath) { m_filePath = filePath; }
    // The project configuration file.
    QString configFileName() const { return m_configFileName; }
    void setConfigFileName(const QString &configFileName) { m_configFileName = configFileName; }
    QString siteName() const { return m_siteName; }
    void setSiteName(const QString &siteName) { m_siteName = siteName; }
    QString station() const { return m_station; }
    void setStation(const QString &station) { m_station = station; }
    QString auditStatus() const { return m_auditStatus; }
    void setAuditStatus(const QString &auditStatus) { m_auditStatus = auditStatus; }
    QString batchClass() const { return m_batchClass; }
    void setBatchClass(const QString &batchClass) { m_batchClass = batchClass; }
    QString batchOperator() const { return m_batchOperator; }
    void setBatchOperator(const QString &batchOperator) { m_batchOperator = batchOperator; }

    // ---- Keying time and keystrokes -----------------------------------------------

    // When the set was opened (UTC); none before.
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &startTime) { m_startTime = startTime; }
    // Seconds.
    double totalTime() const { return m_totalTime; }
    void setTotalTime(double totalTime) { m_totalTime = totalTime; }
    double pausedTime() const { return m_pausedTime; }
    void setPausedTime(double pausedTime) { m_pausedTime = pausedTime; }
    qint64 totalKeyStrokes() const { return m_totalKeyStrokes; }
    void setTotalKeyStrokes(qint64 count) { m_totalKeyStrokes = count; }
    qint64 deleteKeyStrokes() const { return m_deleteKeyStrokes; }
    void setDeleteKeyStrokes(qint64 count) { m_deleteKeyStrokes = count; }
    qint64 navKeyStrokes() const { return m_navKeyStrokes; }
    void setNavKeyStrokes(qint64 count) { m_navKeyStrokes = count; }
    qint64 editKeyStrokes() const { return m_editKeyStrokes; }
    void setEditKeyStrokes(qint64 count) { m_editKeyStrokes = count; }
    qint64 funcKeyStrokes() const { return m_funcKeyStrokes; }
    void setFuncKeyStrokes(qint64 count) { m_funcKeyStrokes = count; }
    qint64 acceptCancelKeyStrokes() const { return m_acceptCancelKeyStrokes; }
    void setAcceptCancelKeyStrokes(qint64 count) { m_acceptCancelKeyStrokes = count; }

    // ---- Sticky values -------------------------------------------------------------
    // Per document the values of its sticky columns, kept for the next
    // document. Element n-1 belongs to document n; null where a document has
    // none yet.

    const QList<VUKStickyValuesPtr> &stickyValues() const { return m_stickyValues; }
    // The document's values, which the caller may change; none for a number
    // below 1 or beyond the list. A document without values yet gets an empty
    // set of them.
    VUKStickyValuesPtr stickyValuesForDocument(qint64 document);
    // Adds the entries to the document's values (an entry replaces one of the
    // same key), making room for the document first.
    void addStickyValuesFromDictionary(const VUKStickyValues &dictionary, qint64 document);
    // The current document's value under the key; none when it has none.
    QVariant currentDocumentStickyValueForKey(const QString &key);

    // ---- Edit statistics -----------------------------------------------------------

    // Counts one stored edit: its document, its record (document, section,
    // table key, row) and its field (the record and the column key).
    void updateStatsWithChangedDoc(
        qint64 document, qint64 section, const QString &tableKey, const QString &columnKey, qint64 row);
    quint64 countDocsEdited() const { return quint64(m_editedDocuments.size()); }
    quint64 countRecordsEdited() const { return quint64(m_editedRecords.size()); }
    quint64 countFieldsEdited() const { return quint64(m_editedFields.size()); }
    void clearStats();

    // ---- Arbitration records ------------------------------------------------------

    void addArbitrationRecord(const VUKMatchedSectionPtr &record) { m_arbitrationRecords.append(record); }
    void clearArbitrationRecords() { m_arbitrationRecords.clear(); }
    // A copy: records added or removed later do not show in it.
    QList<VUKMatchedSectionPtr> arbitrationRecords() const { return m_arbitrationRecords; }

    // ---- Another set ----------------------------------------------------------------

    // Forgets what the previous set left that would otherwise reach the next
    // one: the sticky values (and the current document's cached ones) and the
    // arbitration records. The image-set mode calls it whenever it opens a set.
    void clearValuesOfPreviousSet();

private:
    qint32 m_keyType = KeyTypeNone;
    qint64 m_currentDocIndex = 0;
    QString m_currentDocType = QStringLiteral("");
    qint64 m_docCount = 0;
    QStringList m_imageNames;
    QStringList m_docTypes;

    std::atomic<bool> m_batchLoaded = false;
    std::atomic<bool> m_markedToSubmit = false;
    bool m_completeBatch = false;
    bool m_rejected = false;
    bool m_tarvexBatch = false;

    qint64 m_batchId = 0;
    qint64 m_rollId = 0;
    QString m_projectId = QStringLiteral("");
    QString m_projectName;
    QString m_rollName = QStringLiteral("");
    QString m_batchName = QStringLiteral("");
    QString m_dictionaryPath = QStringLiteral("");
    QString m_imagePath = QStringLiteral("");
    QString m_siteIdPath = QStringLiteral("");
    QString m_statsPath = QStringLiteral("");
    QString m_filePath = QStringLiteral("");
    QString m_configFileName = QStringLiteral("");
    QString m_siteName = QStringLiteral("");
    QString m_station = QStringLiteral("");
    QString m_auditStatus = QStringLiteral("");
    QString m_batchClass = QStringLiteral("");
    QString m_batchOperator = QStringLiteral("");

    QDateTime m_startTime;
    double m_totalTime = 0;
    double m_pausedTime = 0;
    qint64 m_totalKeyStrokes = 0;
    qint64 m_deleteKeyStrokes = 0;
    qint64 m_navKeyStrokes = 0;
    qint64 m_editKeyStrokes = 0;
    qint64 m_funcKeyStrokes = 0;
    qint64 m_acceptCancelKeyStrokes = 0;

    QList<VUKStickyValuesPtr> m_stickyValues;
    // The current document's values once asked for; dropped when the current
    // document changes.
    VUKStickyValuesPtr m_currentStickyValues;

    QSet<qint64> m_editedDocuments;
    QSet<QString> m_editedRecords;
    QSet<QString> m_editedFields;

    QList<VUKMatchedSectionPtr> m_arbitrationRecords;
};
