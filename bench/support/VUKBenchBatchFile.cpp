/*
 * Builds a batch in memory as linked records and has the data context write it to a file. write()
 * adds the batch and its keyer, then for each document its type and tables, through one Records
 * object whose counter supplies the keys. Parents take their key before their children are added,
 * because children refer to them by that number. documentsForSize() runs the same write() on a
 * small sample to work out how many documents a wanted size takes.
 */
#include "VUKBenchBatchFile.h"

#include "VUKDDataManager.h"
#include "VUKDataContext.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace {

// The batch's own key, repeated in the keyer and in every document record; it is fixed and does
// not come from the counter in Records.
constexpr qint64 kBatchId = 42;

// Makes the records of one file through the context's managers, numbering
// every record's key from one counter.
class Records {
public:
    // Only a reference is kept, so the context must outlive this object.
    explicit Records(VUKDataContext &context) : m_context(context) { }

    qint64 add(VUKDDataManager *manager, const QList<std::pair<const char *, QVariant>> &values)
    {
        const VUKDDataObjectPtr record = manager->createObject();
        // The values must include the record's key and its references to parents, since nothing is
        // filled in here. A literal such as 0 for "section" arrives as an int and is stored as
        // qint64; strings, booleans and qint64 values pass through unchanged.
        for (const auto &[key, value] : values) {
            // Int columns hold qint64, whatever literal gave the number.
            const QVariant stored = value.typeId() == QMetaType::Int ? QVariant(qint64(value.toInt())) : value;
            record->setValue(stored, QString::fromLatin1(key));
        }
        manager->addObject(record);
        return m_nextId - 1;
    }
    qint64 nextId() { return m_nextId++; }

    void table(qint64 documentTypeId, const VUKBenchBatchFile::Table &table)
    {
        const qint64 tableId = nextId();
        add(m_context.tableManager(),
            {{"tableId", tableId}, {"documentTypeId", documentTypeId}, {"type", table.type}, {"section", 0}});
        // The column keys are kept in order, because each field made below has to name its column
        // as well as its line.
        QList<qint64> columns;
        for (int order = 0; order < table.columns; ++order) {
            const QString name = QStringLiteral("Column%1").arg(order);
            // Numbering from 100 keeps these clear of the 0 and 1 that headerTable() passes, while
            // every further table repeats the same numbers.
            columns.append(column(tableId, order, 100 + order, name));
        }
        for (int line = 0; line < table.lines; ++line) {
            const qint64 lineId = nextId();
            const qint64 y = 40 * line;
            if (table.columns == 0) {
                add(m_context.lineManager(), {{"lineId", lineId}, {"tableId", tableId}, {"lineOrder", line}});
                continue;
            }
            add(m_context.lineManager(),
                {{"lineId", lineId}, {"tableId", tableId}, {"lineOrder", line}, {"y", y}, {"gh", 38}});
            for (const qint64 columnId : columns) {
                const qint64 fieldId = nextId();
                add(m_context.fieldManager(),
                    {{"fieldId", fieldId}, {"lineId", lineId}, {"refExpectedColumnId", columnId},
                        {"value", VUKBenchBatchFile::keyedValue(line)}, {"markedState", QStringLiteral("NONE")}});
                // The rectangle takes no number of its own; it shares the field's key, which ties
                // the two together.
                add(m_context.coordsManager(),
                    {{"fieldId", fieldId}, {"x", 120}, {"y", y}, {"width", 300}, {"height", 38}});
            }
        }
    }

    // Each line gets two fields, the label under the first column and the keyed value under the
    // second. Unlike the fields of table(), they get no rectangle, and their lines carry no
    // position.
    void headerTable(qint64 documentTypeId, const QStringList &labels)
    {
        const qint64 tableId = nextId();
        add(m_context.tableManager(),
            {{"tableId", tableId}, {"documentTypeId", documentTypeId}, {"type", QStringLiteral("single")},
                {"section", 0}});
        const qint64 labelColumn = column(tableId, 0, 0, QStringLiteral("FieldName"));
        const qint64 valueColumn = column(tableId, 1, 1, QStringLiteral("Value"));
        for (int line = 0; line < labels.size(); ++line) {
            const qint64 lineId = nextId();
            add(m_context.lineManager(), {{"lineId", lineId}, {"tableId", tableId}, {"lineOrder", line}});
            add(m_context.fieldManager(),
                {{"fieldId", nextId()}, {"lineId", lineId}, {"refExpectedColumnId", labelColumn},
                    {"dataPropertyName", labels.at(line)}, {"value", labels.at(line)}});
            add(m_context.fieldManager(),
                {{"fieldId", nextId()}, {"lineId", lineId}, {"refExpectedColumnId", valueColumn},
                    {"value", VUKBenchBatchFile::keyedValue(line)}, {"markedState", QStringLiteral("NONE")}});
        }
    }

private:
    // Answers the new column's key, which fields then store in "refExpectedColumnId". The one name
    // serves as both header text and property name.
    qint64 column(qint64 tableId, int order, qint64 configRowId, const QString &dataPropertyName)
    {
        const qint64 oid = nextId();
        add(m_context.expectedColumnManager(),
            {{"oid", oid}, {"tableId", tableId}, {"refConfigColumnId", configRowId}, {"columnOrder", order},
                {"headerText", dataPropertyName}, {"dataPropertyName", dataPropertyName}});
        return oid;
    }

    VUKDataContext &m_context;
    qint64 m_nextId = 1;
};

} // namespace

bool VUKBenchBatchFile::write(const QString &path) const
{
    const std::unique_ptr<VUKDataContext> context = VUKDataContext::initToolContext();
    if (!context)
        return false;
    Records records(*context);
    records.add(context->batchManager(),
        {{"batchId", kBatchId}, {"name", QStringLiteral("Set 42")}, {"status", QStringLiteral("")},
            {"task", QStringLiteral("")}, {"batchClass", QStringLiteral("External")}});
    records.add(context->keyerManager(), {{"oid", 0}, {"batchId", kBatchId}});
    for (int document = 1; document <= documents; ++document) {
        const qint64 documentId = records.nextId();
        records.add(context->documentManager(),
            {{"documentId", documentId}, {"batchId", kBatchId}, {"currentType", formType},
                {"complete", allComplete || document % 3 == 0}, {"imageName", QStringLiteral("%1.jpg").arg(document)},
                {"imageQuality", QStringLiteral("OK")}});
        const qint64 documentTypeId = records.nextId();
        records.add(context->documentTypeManager(),
            {{"documentTypeId", documentTypeId}, {"documentId", documentId}, {"name", formType},
                {"previouslyLoaded", true}});
        if (!headerLabels.isEmpty())
            records.headerTable(documentTypeId, headerLabels);
        for (const Table &table : tables)
            records.table(documentTypeId, table);
    }
    const bool written = context->writeToURL(QUrl::fromLocalFile(path), true);
    // The context is emptied whether or not the write succeeded, so the result is kept beforehand.
    context->cleanup();
    return written;
}

int VUKBenchBatchFile::documentsForSize(qint64 bytes) const
{
    constexpr int sample = 10;
    QTemporaryDir folder;
    // A copy keeps the form type, labels and tables, so the sample's documents have the same shape
    // as the real ones; only their number changes.
    VUKBenchBatchFile sampled = *this;
    sampled.documents = sample;
    const QString path = folder.filePath(QStringLiteral("Batch.xml"));
    if (!sampled.write(path))
        return 0;
    // The average includes the sample's share of whatever the file holds outside its documents. A
    // sample of 25,000 bytes gives 2,500 per document, so 1,000,000 bytes asks for 400 + 1 = 401
    // documents. The answer is 0 when the sample could not be written.
    const qint64 perDocument = QFileInfo(path).size() / sample;
    return perDocument > 0 ? int(bytes / perDocument) + 1 : 0;
}

QString VUKBenchBatchFile::keyedValue(int line)
{
    return QStringLiteral("M\u00fcller <%1> & Sons").arg(line);
}
