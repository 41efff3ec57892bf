#pragma once

#include "VUKConfigBatch.h"
#include "VUKXMLEventParser.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// How far a downloaded set has got, for the list of sets: one pass of the
// event parser over the set's batch file, with this counter as the parser's
// delegate, then `progress`. The list is rebuilt on a background thread for
// many sets at once, so the batch file is never loaded for it.
//
// Counted are the lines of detail tables ("table") of the form type that each
// document currently has; header tables ("single") and tables of form types a
// document had before are passed over. For a review set ("Reviewer") the
// records of the leading run of complete documents count, and of the first
// document that is not complete -- the page under review -- each record
// whose every field the reviewer went through: decided (an "Audit" in the
// field) or passed by a visit (`setPassedFieldIds`, kept beside the batch
// file, VUKReviewVisits); counting stops after that document. Element and
// attribute names are compared exactly, letter case included.
//
// A counter serves one parse of one file and is then dropped. Counters on
// different threads share nothing; `progressForBatchFile` may be called from
// any thread, counts of the same file taking turns.
class VUKBatchProgressCounter : public VUKXMLEventParser::Delegate {
public:
    // A counter for the set's catalogue row (kept for the counter's life).
    explicit VUKBatchProgressCounter(VUKConfigBatchPtr configBatch);

    void parserDidStartElement(const VUKXMLEventParser::ElementStart &element) override;

    // The fields a reviewer passed by visiting them (no Audit is stored for
    // such a pass); set before the parse.
    void setPassedFieldIds(QSet<qint64> fieldIds) { m_passedFieldIds = std::move(fieldIds); }

    // After the parse: the rejection type's name when the file's Batch status
    // names a rejection other than 0 ("None"); else the localized "Done" when
    // the file holds the row's number of documents and all are complete; else
    // the localized format "RecordsKeyed" (or "RecordsReviewed" for a review
    // set) filled with the number of records. A parse that stopped early
    // answers from what it saw.
    QString progress() const;

    // The rejection type found in the file; 0 at start.
    qint32 rejectionType() const { return m_rejectionType; }
    void setRejectionType(qint32 rejectionType) { m_rejectionType = rejectionType; }

    // The progress text of the set whose batch file is `batchFilePath`: the
    // localized "NotStarted" when there is no file; otherwise the file is
    // copied beside itself ("<path>.tmp", replacing a copy an interrupted run
    // left), the copy is parsed with a new counter (given a review's passes
    // kept beside the file), and the copy is removed whatever happens. Should
    // the copy fail, the file itself is read.
    static QString progressForBatchFile(const QString &batchFilePath, const VUKConfigBatchPtr &configBatch);

private:
    void startBatch(const VUKXMLEventParser::ElementStart &element);
    void startDocument(const VUKXMLEventParser::ElementStart &element);
    void startLine();
    void startField(const VUKXMLEventParser::ElementStart &element);
    // The record of the page under review whose fields are being read ends.
    void endReviewedLine();
    bool reviewedLineComplete() const
    {
        return m_reviewedLine && m_lineFields > 0 && m_lineFieldsReviewed == m_lineFields;
    }

    VUKConfigBatchPtr m_configBatch;
    qint32 m_keyerType;
    qint64 m_totalRecords = 0;
    qint64 m_totalDocuments = 0;
    bool m_isAllComplete = true;
    bool m_isRecordsOnDocTypeNotDublicate = false;
    // The current document's form type as written (UTF-8); none when the
    // document has no "currentType".
    std::optional<QByteArray> m_currentDocType = QByteArray("");
    // Whether the current table's "type" is exactly "table".
    bool m_currentTableIsDetail = false;
    qint32 m_rejectionType = 0;
    // A review's page under review: the first document that is not complete.
    QSet<qint64> m_passedFieldIds;
    bool m_underReview = false;
    // A record of that page being read: its fields and those reviewed.
    bool m_reviewedLine = false;
    qint64 m_lineFields = 0;
    qint64 m_lineFieldsReviewed = 0;
    bool m_fieldReviewed = false;
};
