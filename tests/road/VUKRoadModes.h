#pragma once

// The main window's modes for the road, without widgets: the real main
// window controller (VUKWindowControllerCore) switches between them as in
// the program, and saves the open set (VUKOpenSet) when a keying mode is
// left. The enter-data mode is the real headless VUKEnterDataMode with its
// validator; the image-set mode opens sets with VUKImageSetOpening and, when
// shown again with the open set marked to submit, submits it through the
// real VUKSubmitLoop without asking (the automatic submit). Questions are
// kept until the road answers them.
#include "VUKEnterDataMode.h"
#include "VUKImageSetOpening.h"
#include "VUKImageSetSubmission.h"
#include "VUKModeController.h"
#include "VUKModeFactory.h"
#include "VUKOnlineWorkflow.h"
#include "VUKPrompts.h"
#include "VUKSubmissionSurveyModel.h"
#include "VUKSubmitLoop.h"
#include "VUKValidator.h"

#include <QObject>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class VUKMainWindowControlling;
class VUKUserDefaults;

// The enter-data mode's questions, kept in order until the road answers them.
class VUKRoadPrompts : public VUKPrompts {
public:
    QObject *beginAlert(QWidget *, const Alert &alert, QObject *, AlertEnd end) override
    {
        alerts.push_back({alert, std::move(end)});
        return nullptr;
    }
    void beginValidationSheet(QWidget *, QObject *, std::function<void()> end) override
    {
        validations.push_back(std::move(end));
    }

    // Answers the oldest alert; its message key (empty when none was up).
    QString answerAlert(int returnCode);
    // Dismisses the oldest validation notice; false when none was up.
    bool dismissValidation();

    struct Shown {
        Alert alert;
        AlertEnd end;
    };
    std::deque<Shown> alerts;
    std::deque<std::function<void()>> validations;
};

// The submission survey: its answers read from the project's file by the
// real model, chosen by the road and written into the set's batch folder.
class VUKRoadSurvey : public VUKOnlineWorkflow {
public:
    bool beginSurveySheetForProjectPath(
        const QString &projectPath, const QString &batchPath, VUKSubmissionSurveyDelegate *delegate) override;

    bool isShown() const { return m_delegate != nullptr; }
    const VUKSubmissionSurveyModel &model() const { return m_model; }
    // The user chooses `codes` and submits: the answers file is written and
    // the sheet ends. False when no survey is up or the file was not written.
    bool submit(const QList<qint64> &codes);

private:
    VUKSubmissionSurveyModel m_model;
    QString m_batchFolder;
    VUKSubmissionSurveyDelegate *m_delegate = nullptr;
};

// The enter-data mode as the main window controller sees it.
class VUKRoadEnterDataMode : public VUKModeController, public VUKNavigation {
public:
    // Made as the program's enter-data mode makes them: a validator over
    // the open set's dictionary folder, the mode over the session.
    VUKRoadEnterDataMode(const VUKModeSession &session, VUKMainWindowControlling &window, VUKRoadPrompts &prompts,
        VUKRoadSurvey &survey, VUKUserDefaults &defaults);
    ~VUKRoadEnterDataMode() override;

    void displayContent() override;
    void hideContent() override;
    QObject *viewController() override { return &m_viewController; }
    VUKNavigation *navigation() override { return this; }
    bool canNavigateForward() override { return m_mode && m_mode->canNavigateForward(); }
    bool canNavigateBackvard() override { return m_mode && m_mode->canNavigateBackvard(); }

    VUKEnterDataMode *mode() const { return m_mode.get(); }

private:
    std::unique_ptr<VUKValidator> m_validator;
    std::unique_ptr<VUKEnterDataMode> m_mode;
    QObject m_viewController;
};

// The image-set mode's part of the road.
class VUKRoadImageSetMode : public VUKImageSetMode {
public:
    VUKRoadImageSetMode(const VUKModeSession &session, VUKMainWindowControlling &window,
        std::shared_ptr<VUKImageSetSubmission> submission, VUKUserDefaults &defaults, QString userName);

    // Submits the open set when it is marked to submit.
    void displayContent() override;
    void hideContent() override { }
    QObject *viewController() override { return &m_viewController; }
    void reloadData() override { }

    // Opens the set and moves the window into its keying mode; false (and
    // `error`) when it cannot be opened.
    bool openImageSet(const VUKConfigBatch &batch, VUKError *error);
    // The Submit button on these rows: the session made online first
    // (`ensureUserOnline`), then the loop, each set confirmed.
    void submit(const QList<VUKConfigBatchPtr> &rows);

    // The online service's, as the program's mode is given it.
    std::function<void()> ensureUserOnline;

    // Runs just before the automatic submit starts (the open set saved and unloaded).
    std::function<void()> beforeSubmit;
    // The last submit loop's outcome; none while one runs or before the first.
    std::optional<VUKSubmitLoop::Outcome> lastSubmit;
    bool isSubmitting() const { return m_loop.isRunning(); }

private:
    class NoConfirmation : public VUKSubmitConfirmer {
    public:
        void confirmSubmit(const VUKConfigBatch &, Answer answer) override { answer(true, false); }
    };

    VUKImageSetOpening opening();
    VUKImageSetOpening::Options options() const;
    void submitLoopEnded(const VUKSubmitLoop::Outcome &outcome);

    VUKModeSession m_session;
    VUKMainWindowControlling &m_window;
    QString m_userName;
    NoConfirmation m_confirmer;
    VUKSubmitLoop m_loop;
    QObject m_viewController;
};

// Makes the road's modes; the arbitration modes are not on the road.
class VUKRoadModeFactory : public VUKModeFactory {
public:
    // Filled before the window asks for its modes.
    VUKModeSession session;
    VUKRoadPrompts *prompts = nullptr;
    VUKRoadSurvey *survey = nullptr;
    VUKUserDefaults *defaults = nullptr;
    std::shared_ptr<VUKImageSetSubmission> submission;
    QString userName;

    std::unique_ptr<VUKImageSetMode> makeImageSetMode(VUKMainWindowControlling &window) override;
    std::unique_ptr<VUKModeController> makeEnterDataMode(VUKMainWindowControlling &window) override;
    std::unique_ptr<VUKModeController> makeArbitrateMode(VUKMainWindowControlling &) override { return nullptr; }
    std::unique_ptr<VUKModeController> makeSetFormTypeMode(VUKMainWindowControlling &) override { return nullptr; }

    VUKRoadImageSetMode *imageSets = nullptr;
    VUKRoadEnterDataMode *enterData = nullptr;
};
