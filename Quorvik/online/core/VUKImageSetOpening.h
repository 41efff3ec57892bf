#pragma once

#include "VUKBatchConstants.h"
#include "VUKConfigBatch.h"
#include "VUKError.h"
#include "VUKModeController.h"

#include <QDateTime>
#include <QString>

// Opening a downloaded set as the session's open set, and the reverse steps
// the other modes rely on: saving its statistics and unloading it. No
// widgets; main thread (it works on the open batch).
//
// Opening fills the open-set state from the catalogue row (ids, folders, page
// images, keyer type), loads the project's configuration, prepares the batch
// file (a review's first opening copies keyer A's file "BatchA.xml" to
// "Batch.xml", keeps it as "OriginalBatchA.xml" and marks every document not
// complete; a set without a batch file gets a new, empty one), loads it, sets
// the document to resume at and opens a statistics session.
class VUKImageSetOpening {
public:
    struct Options {
        QString userName; // the signed-in user
        bool useProjectLanguage = false; // the preference "useProjectLanguage"
        QString station; // the host's name
        QString toolVersion; // "<short version>.<build>" or ""
        QDateTime now = QDateTime::currentDateTimeUtc();
    };

    static QString originalKeyerAFileName() { return kVUKOriginalBatchAFileName; }

    // `session`: the open set's objects (lent; batchDataA/B and statistics may be null).
    explicit VUKImageSetOpening(const VUKModeSession &session) : m_session(session) { }

    // Opens the set. False (and `error`) when the user or project cannot name
    // a folder, or when a new batch file could not be written (application
    // error 'wrf!'): the set is then not left open.
    bool openImageSet(const VUKConfigBatch &batch, const Options &options, VUKError *error);

    // Creates the batch file when missing (a new empty one), loads it,
    // re-keys when asked, sets the document to resume at, starts the
    // statistics session.
    bool loadBatchFromFile(const QString &path, bool reKey, const Options &options, VUKError *error);
    void startStatistic(const Options &options);
    // Writes the open set's counts into the statistics session and saves it;
    // nothing without a session or when the set's folder is gone.
    void saveStatistics(const QDateTime &now = QDateTime::currentDateTimeUtc());
    // Unloads the open set.
    void performSuspend();

    // The statistics step type of an open-set keyer type; empty for none.
    static QString stepTypeForKeyType(qint32 keyType);
    // The application's version for the statistics.
    static QString toolVersion();

private:
    VUKModeSession m_session;
};
