#pragma once

#include "VUKAsyncWork.h"
#include "VUKConfigBatch.h"
#include "VUKError.h"
#include "VUKImageSetSubmission.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class VUKUserDefaults;

// Asks the user, on the main thread, whether to submit one set of the loop
// (the confirmation with its "do not show again" box).
class VUKSubmitConfirmer {
public:
    virtual ~VUKSubmitConfirmer();
    // Calls `answer` exactly once, on the main thread, now or later.
    // `suppress`: the user ticked "do not show this again".
    using Answer = std::function<void(bool proceed, bool suppress)>;
    virtual void confirmSubmit(const VUKConfigBatch &batch, Answer answer) = 0;
};

// The submit loop of the image-set mode: every set of a selection goes back
// to the programme in turn, one at a time, on a worker thread, each after a
// confirmation unless the caller or the preference "NoConfirmSubmitAlertKey"
// says not to ask. A declined set is skipped and stays. A set that fails with
// 'bc!u', 'bs!u' or 'bc!r' stays and the loop goes on (only the last such
// failure's texts are kept); any other failure (network, unauthorized, ...)
// ends the loop after that set.
//
// The selection is taken as catalogue rows when the loop starts (main
// thread): the list may change under it without changing what is submitted.
// Main thread, except the service calls.
class VUKSubmitLoop : public QObject {
    Q_OBJECT

public:
    static const QString NoConfirmSubmitAlertKey; // "NoConfirmSubmitAlertKey"

    struct Outcome {
        // The error that ended the loop; null when it ran to its end.
        VUKError submissionError;
        // The texts of the last set's text error ('bc!u', 'bs!u', 'bc!r'); empty when none.
        QString errorTitle;
        QString errorString;
        // The sets that went through, in order.
        QList<qint64> submitted;
        // A rejection went through: the open set must be unloaded.
        bool rejected = false;
    };

    VUKSubmitLoop(std::shared_ptr<VUKImageSetSubmission> submission, VUKSubmitConfirmer &confirmer,
        VUKUserDefaults &defaults, QObject *parent = nullptr);
    ~VUKSubmitLoop() override;

    // Starts the loop over `rows` (the selected sets, in row order); ignored
    // while a loop runs. An empty list ends at once.
    void start(const QList<VUKConfigBatchPtr> &rows, bool useConfirm);
    bool isRunning() const { return m_running; }

    // Whether an error is one whose texts let the loop go on: a set the
    // service refused ('bc!u', 'bs!u', 'bc!r') or a review whose answers
    // wait for a signed-in user ('srv!').
    static bool isTextError(const VUKError &error);

Q_SIGNALS:
    // A set is being sent: show the wait sheet.
    void working(const QString &setName);
    // A confirmation is about to be asked: hide the wait sheet.
    void confirming();
    void finished(const VUKSubmitLoop::Outcome &outcome);

private:
    void next();
    void submitCurrent();
    void advance();
    void finish();

    std::shared_ptr<VUKImageSetSubmission> m_submission;
    VUKSubmitConfirmer &m_confirmer;
    VUKUserDefaults &m_defaults;
    VUKAsyncWork m_work;
    QList<VUKConfigBatchPtr> m_rows;
    qsizetype m_index = 0;
    bool m_useConfirm = false;
    bool m_running = false;
    bool m_stop = false;
    Outcome m_outcome;
};
Q_DECLARE_METATYPE(VUKSubmitLoop::Outcome)
