#pragma once

#include "VUKError.h"
#include "VUKSListOfSession.h"
#include "VUKSStatistics.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

struct _xmlNode;

// The one object through which the application records keying statistics: it
// opens the statistics file of an image set, adds a session each time the set
// is opened, takes the session's times and counts, writes the file and closes.
// The file is "<batch name>-stats.xml" in the set's folder; the application
// uploads it as it stands.
//
// Not safe for concurrent use: the caller keeps calls from overlapping.
class VUKSStatisticsManager {
public:
    static const QString UnknownSiteId; // "unknown siteID"
    static const QString SiteIdFolderPath; // "~/siteid", relative to the working folder

    VUKSStatisticsManager();
    ~VUKSStatisticsManager();
    VUKSStatisticsManager(const VUKSStatisticsManager &) = delete;
    VUKSStatisticsManager &operator=(const VUKSStatisticsManager &) = delete;

    // --- Opening a session

    // What the application calls when it opens a set: logs "add stat" to the
    // system log and opens a session at this computer's host name, now.
    void addStatisticsSession(const QString &folder, const QString &batchName, const QString &batchClass,
        const QString &stepType, const QString &toolVersion, const QString &tarvexUserName, const QString &siteId);

    // Points the manager at the set's file, loads or starts its record, and
    // makes a session current: the stored session of this user, station, step
    // type and time when there is one, else a new one appended to the list.
    void addStatisticsSession(const QString &folder, const QString &batchName, const QString &batchClass,
        const QString &stepType, const QString &toolVersion, const QString &tarvexUserName, const QString &stationId,
        const QString &siteId, const QDateTime &lastDocDate);

    // Reads the file at the current path when there is one; otherwise (or when
    // it cannot be read, which keeps it for moving aside at the next save)
    // starts a record of the given batch with no sessions.
    void createStatistics(const QString &batchName, const QString &batchClass);

    // Appends a new session and makes it current. An empty site id is
    // replaced by this computer's (getSiteID()).
    void addNewSession(const QString &stepType, const QString &toolVersion, const QString &tarvexUserName,
        const QString &stationId, const QString &siteId, const QDateTime &lastDocDate);

    bool hasCurrentSession() const { return m_currentSession != nullptr; }
    std::shared_ptr<VUKSSession> currentSession() const { return m_currentSession; }

    // --- Recording: values of the current session. Setters do nothing while
    // no session is open; getters then give 0 or no value.

    std::optional<QDateTime> lastDocDate() const;
    void setLastDocDate(const QDateTime &lastDocDate);
    qint64 secondsElapsed() const;
    void setSecondsElapsed(qint64 value);
    qint64 secondsPaused() const;
    void setSecondsPaused(qint64 value);
    QString siteID() const;
    void setSiteID(const QString &siteID);
    qint64 recordCount() const;
    void setRecordCount(qint64 value);
    qint64 characterCount() const;
    void setCharacterCount(qint64 value);
    qint64 documentsProcessedCount() const;
    void setDocumentsProcessedCount(qint64 value);
    qint64 recordsProcessedCount() const;
    void setRecordsProcessedCount(qint64 value);
    qint64 fieldsProcessedCount() const;
    void setFieldsProcessedCount(qint64 value);
    qint64 dataEntryKeyCount() const;
    void setDataEntryKeyCount(qint64 value);
    qint64 dataDeletionKeyCount() const;
    void setDataDeletionKeyCount(qint64 value);
    qint64 otherKeyCount() const;
    void setOtherKeyCount(qint64 value);
    qint64 fieldCount() const;
    void setFieldCount(qint64 value);
    qint64 aCount() const;
    void setACount(qint64 value);
    qint64 bCount() const;
    void setBCount(qint64 value);
    qint64 cCount() const;
    void setCCount(qint64 value);
    qint64 agreeCount() const;
    void setAgreeCount(qint64 value);
    qint64 arbitratedRecordCount() const;
    void setArbitratedRecordCount(qint64 value);
    qint64 reviewedCharDiffCount() const;
    void setReviewedCharDiffCount(qint64 value);
    QString errorMsg() const;
    void setErrorMsg(const QString &errorMsg);

    // --- Files. Failures of save and open are logged, not returned: the
    // application carries on either way.

    // Writes the whole record to the current path.
    void save();
    void saveAt(const QString &folder, const QString &batchName);
    void open(const QString &path);
    void open(const QString &folder, const QString &batchName);
    // Ends the session: no current session, the record's session list empty
    // (the record and its batch stay), the path empty.
    void close();

    // Both set the path to "<folder>/<name>-stats.xml"; a name that could
    // reach outside the folder leaves the path empty.
    void setStatsFilePathBatchName(const QString &folder, const QString &batchName);
    void setStatsFilePathFileName(const QString &folder, const QString &fileName);
    // "<name>-stats.xml".
    static QString getXmlFileName(const QString &name);

    // Null until a session is first opened.
    VUKSStatistics *statistics() const { return m_statistics.get(); }
    void setStatistics(std::unique_ptr<VUKSStatistics> statistics) { m_statistics = std::move(statistics); }
    QString statsFilePath() const { return m_statsFilePath; }
    void setStatsFilePath(const QString &statsFilePath) { m_statsFilePath = statsFilePath; }

    // Writes the record to the path at once (the previous file stays on
    // failure). A file at the path that could not be read is first moved
    // aside under a dated name; if that fails nothing is written.
    bool serializeXml(VUKError *error = nullptr);
    // Replaces the record by what the file at the path holds. A file that
    // cannot be read or parsed gives an empty record (a batch with both values
    // unset, no sessions) and is remembered for moving aside at the next save.
    bool deserializeXml(VUKError *error = nullptr);

    static QString getValueFromXmlElement(const _xmlNode *element, const QString &elementName);
    static QString getAttributeFromXmlElement(const _xmlNode *element, const QString &attributeName);

    // --- Site id

    // This computer's site id from the folder "~/siteid" (taken literally,
    // relative to the working folder): the entry with the extension "siteid",
    // else the first entry, without its extension; "unknown siteID" when the
    // folder is missing, unreadable or empty.
    QString getSiteID() const;
    // The name without extension of the first entry of `folderPath` whose
    // extension is "siteid"; no value when there is none.
    static std::optional<QString> getSiteID(const QString &folderPath);

    // --- Copies and session runs

    // A new manager with the copy of the record filtered by site id (exact
    // comparison; the flag changes nothing) and this manager's path, with no
    // current session.
    std::unique_ptr<VUKSStatisticsManager> copyBySiteId(const QString &siteId, bool ignoreCase) const;

    // Copies the statistics files of `sourceFolder` into
    // "<targetFolder>/<batchClass>/<batchName>", each filtered by `siteName`,
    // and the batch files "*-<number>.xml" unchanged (never over an existing
    // file).
    void dublicateStatisticsFolder(const QString &sourceFolder, const QString &targetFolder, const QString &batchClass,
        const QString &batchName, const QString &siteName);

    // The record's sessions cut into runs of consecutive sessions that share a
    // step type. Sessions without a step type at the head of the list belong
    // to no run.
    QList<VUKSListOfSession> splitListOfSessionListByStepType() const;
    // The sessions of the latest run of `stepType`, or no value.
    std::optional<VUKSSessionList> getSessionListByStepType(const QString &stepType) const;
    // True for a non-empty list whose sessions all share the first one's step
    // type and site id.
    bool validSessionListStepTypeAndSiteID(const VUKSSessionList &sessions) const;
    // The first session's site id; the empty text for an empty list.
    QString getSiteIDForSessionList(const VUKSSessionList &sessions) const;
    // A session with the summed elapsed and paused seconds and the last
    // session's step type, site id, operator, station and date.
    std::shared_ptr<VUKSSession> mergeSessionList(const VUKSSessionList &sessions) const;

    // The text of the file at `path` before its first blank; the empty text
    // when there is no file, no blank, or the text cannot be decoded.
    static QString readFirstWord(const QString &path);

private:
    qint64 currentCounter(qint64 (VUKSSession::*getter)() const) const;
    void setCurrentCounter(void (VUKSSession::*setter)(qint64), qint64 value);
    void setStatsFilePathInFolder(const QString &folder, const QString &name);

    std::unique_ptr<VUKSStatistics> m_statistics;
    std::shared_ptr<VUKSSession> m_currentSession;
    QString m_statsFilePath;
    // Paths of existing files that could not be read: never written over.
    QSet<QString> m_unreadableFilePaths;
};
