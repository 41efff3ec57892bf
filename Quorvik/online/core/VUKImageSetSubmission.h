#pragma once

#include "VUKBatchConstants.h"
#include "VUKConfigBatch.h"
#include "VUKError.h"
#include "VUKImageSetFolder.h"
#include "VUKWReviewResponse.h"

#include <QList>
#include <QString>

#include <optional>

class VUKWOstrelStatsWebService;
class VUKWOstrelWebService;

// Sending one image set back to the programme: submitting it (its keyed data,
// its keying statistics and the completion; or, for a review whose batch file
// carries the rejection "Keyer", the rejection), a review's survey answers,
// and returning an unfinished set. A set that went through is removed from
// the computer (catalogue row, batch and image folders).
//
// No widgets and no open-set state: the service calls are synchronous and
// block the calling thread (the submit loop runs them on a worker thread;
// returning runs on the main thread). The caller unloads the open set when
// `rejected` says a rejection went through.
class VUKImageSetSubmission {
public:
    struct Services {
        VUKWOstrelWebService *server = nullptr; // lent; signed in
        VUKWOstrelStatsWebService *statsServer = nullptr; // lent
        QString userName; // the signed-in user, whose folders hold the sets
        QString userId; // the online service's user id, for the survey answers
    };

    // What a set's keyer type and batch file ask for.
    enum class Action {
        UploadAndComplete,
        Reject, // with `rejectionType`
        Refuse, // 'bc!u': nothing is sent
    };
    struct Decision {
        Action action = Action::Refuse;
        qint32 rejectionType = 0;
    };

    struct Outcome {
        bool ok = false;
        VUKError error;
        bool rejected = false; // a rejection went through: the open set must be unloaded
    };

    // The user-info key of a 'bc!u' failure of submitBatch(): true when the
    // set was finished (its progress "Done"), so that the user is not asked
    // to check that it is.
    static const QString SetFinishedKey; // "VUKImageSetFinished"

    static QString batchFileName() { return kVUKBatchFileName; }
    static QString surveyAnswersFileName() { return VUKImageSetFolder::surveyAnswersFileName(); }

    explicit VUKImageSetSubmission(Services services);

    // The set's folders and files; not valid when the user name or project id
    // cannot name a folder.
    VUKImageSetFolder setFolder(const VUKConfigBatch &batch) const;

    // One set (worker thread): decides, sends, sends a review's survey
    // answers, removes the set. A review with survey answers and no user id
    // (a session still offline) sends nothing and fails with the
    // application's 'srv!'. The open-set flags are not touched.
    Outcome submitBatch(const VUKConfigBatchPtr &batch);

    // Keyer type 1 (Keyer): upload. 0 (Reviewer): by the batch file's status
    // (none or no file: refuse; "" or "None": upload; "Keyer": reject with 1;
    // anything else: refuse). 2 (None) and unknown roles: refuse.
    Decision decide(const VUKConfigBatch &batch) const;
    // The "status" of the first "Batch" element that has one, in document
    // order; none when the file is missing, not well-formed or has none.
    static std::optional<QString> actualStatusOfBatchFile(const QString &path);

    // "Batch.xml" to UploadBatchData, then "<set name>-stats.xml" (skipped
    // when missing) to UploadBatchStats, then CompleteBatch. A completion
    // the service answers with an error code other than 0 fails with 'bc!u'.
    bool uploadBatch(const VUKConfigBatch &batch, const VUKImageSetFolder &set, VUKError *error);
    bool rejectBatch(const VUKConfigBatch &batch, qint32 rejectionType, VUKError *error);
    // Sends the survey answers of "reviewfeedback.xml" in the set's batch
    // folder; nothing when the file is missing or unreadable. The answer is
    // not checked.
    void uploadReviewFeedbackForBatch(const VUKConfigBatch &batch, const VUKImageSetFolder &set);
    // The answers of a survey answers file: every "ActualAnswer" of the first
    // "ActualAnswerCodes" with a non-empty "AnswerCode", in order; none when
    // the file cannot be read or lacks "ActualAnswerCodes". A code that is no
    // integer of the service's 16 bits leaves its answer out.
    static std::optional<QList<VUKWReviewResponse>> reviewResponsesFromFile(const QString &path);

    // Returns an unfinished set (main thread): CancelBatch with the reason,
    // then removes the set. False with the service's error.
    bool returnBatch(const VUKConfigBatch &batch, qint32 reasonEnum, const QString &reason, VUKError *error);

    // The error the mode presents: 'bc!u', 'bs!u' and 'bc!r' of the web
    // services and the application's 'srv!' get the "Alerts" table's texts
    // when it has them ('bc!u' of a finished set the suggestion
    // ".suggestionForFinishedSet": it stays, finished, to be submitted
    // again), the transport's own text (an outage, an untrusted certificate)
    // in front of the suggestion when it failed; every other error passes
    // unchanged.
    static VUKError willPresentError(const VUKError &error);

private:
    // decide() for the keyer type already read from the batch's role.
    Decision decide(const VUKConfigBatch &batch, qint32 keyerType) const;
    void removeFromComputer(const VUKConfigBatch &batch);
    // Whether the set's batch file says it is finished (its progress "Done").
    static bool isFinished(const VUKConfigBatchPtr &batch, const VUKImageSetFolder &set);

    Services m_services;
};
