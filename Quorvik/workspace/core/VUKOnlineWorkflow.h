#pragma once

#include <QString>

// Hears that the review survey begun through VUKOnlineWorkflow has ended.
class VUKSubmissionSurveyDelegate {
public:
    virtual ~VUKSubmissionSurveyDelegate();
    // The survey's sheet has gone, whatever the user answered; its answers
    // are already written into the batch folder for the submission.
    virtual void surveyDidEnd() = 0;
};

// What the enter-data mode asks of the online workflow when the keyer
// finishes a review set: the review survey, whose answers travel with the
// submission. Submitting itself is the image-set mode's: it submits every set
// whose open-batch state is marked complete and to submit when it is shown
// again, so the enter-data mode only sets those flags and hands over.
// (Help links go through VUKOnlineServiceLinks.)
//
// The online workflow implements it; the program hands its survey sheet to
// the enter-data mode (a mode given none finishes a review set without a
// survey). Main thread only.
class VUKOnlineWorkflow {
public:
    virtual ~VUKOnlineWorkflow();

    // Begins the survey sheet on the main window for the project folder
    // `projectPath` (where the survey's questions are) and the batch file
    // `batchPath`. True when the sheet is shown: `delegate` (not owned; it
    // outlives the sheet) then hears surveyDidEnd() exactly once when it
    // ends. False when the survey cannot be shown; the delegate hears nothing.
    virtual bool beginSurveySheetForProjectPath(
        const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate)
        = 0;
};
