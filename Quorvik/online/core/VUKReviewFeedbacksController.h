#pragma once

#include "VUKNotificationCenter.h"
#include "VUKReviewFeedbackListModel.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>

class VUKReviewFeedbackService;
class VUKReviewFeedbackStorage;

// What the review feedback pane decides: its rows mirror the feedback store
// (the list model), "display details" shows a feedback's page in the
// popover, fetching the details from the keying service the first time, and
// "delete" accepts the feedback at the service and then removes it from the
// store. The pane's widgets only forward the user's actions and show what
// the signals say.
//
// A details page (the reviewer's HTML, untrusted) is written as a file of
// its own into `pagesFolder` (a private folder) and shown from there, so that
// pages of any size show; the web view runs no scripts and lets no link
// leave in place.
//
// Main thread. Service answers arrive on other threads and are handed here.
class VUKReviewFeedbacksController : public QObject {
    Q_OBJECT

public:
    // The store and the service are lent and outlive this object.
    VUKReviewFeedbacksController(VUKReviewFeedbackStorage &store, VUKReviewFeedbackService &service,
        const QString &pagesFolder, QObject *parent = nullptr);
    ~VUKReviewFeedbacksController() override;

    VUKReviewFeedbackListModel &model() { return m_model; }
    const VUKReviewFeedbackListModel &model() const { return m_model; }
    const QString &pagesFolder() const { return m_pagesFolder; }

    // Shows the store's list and follows its changes from then on (starting
    // the store's first load).
    void start();

    // The row an action works on: the clicked row, else the selected one;
    // none when that is no row of the list.
    std::optional<int> actionRow(int clickedRow, int selectedRow) const;
    bool canPerformAction(int clickedRow, int selectedRow) const
    {
        return actionRow(clickedRow, selectedRow).has_value();
    }

    // Opens the popover (popoverRequested) with the feedback's page, fetched first when needed.
    void displayDetails(int clickedRow, int selectedRow);
    // Accepts the feedback at the service; once accepted, the store drops it
    // (and with it the row). A refusal changes nothing.
    void deleteFeedback(int clickedRow, int selectedRow);

    // The feedback the popover shows; none while its page is on the way.
    const std::optional<VUKWReviewFeedback> &shownFeedback() const { return m_shown; }

    // The row selected when the table takes the keyboard: the first one when
    // none is selected and the keyboard came by a key (Tab, a window coming
    // to the front), so that Return opens a feedback at once; -1: the
    // selection stays (a click selects its own row).
    static int rowSelectedOnFocus(int rowCount, int selectedRow, bool byClick);

    // The popover's content size for a document of `documentSize` when at
    // most `available` fits: the document's size, with room for a scroller
    // added across a side that had to be cut, and at least `minimum` (the
    // window's title whole, a few lines); none for an empty document.
    static std::optional<QSize> popoverContentSize(
        const QSizeF &documentSize, const QSize &available, int scrollerExtent, const QSize &minimum = QSize());

    // The file a feedback's page is written to, inside the pages folder.
    QString pagePathForFeedback(const VUKWReviewFeedback &feedback) const;

Q_SIGNALS:
    // Show the popover beside the row, emptied and at its initial size.
    void popoverRequested(int row);
    // Show this page in the popover; an empty address for a blank page.
    void detailsPageReady(const QUrl &page);

private:
    void updateFeedbacks();
    // Writes the page and announces it.
    void showPage(const VUKWReviewFeedback &feedback);

    VUKReviewFeedbackStorage &m_store;
    VUKReviewFeedbackService &m_service;
    QString m_pagesFolder;
    VUKReviewFeedbackListModel m_model;
    VUKObserverToken m_observer;
    std::optional<VUKWReviewFeedback> m_shown;
    // Counts detail requests: only the latest one's answer is shown.
    int m_detailsRequest = 0;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
