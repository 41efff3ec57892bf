#pragma once

#include "VUKArbitrationModeServices.h"
#include "VUKModeController.h"
#include "VUKModeFactory.h"

#include <functional>
#include <memory>

class VUKColumnsInfo;
class VUKDictionaryKeyProvider;
class VUKError;
class VUKExternalURLOpener;
class VUKImageSetOnline;
class VUKImageViewer;
class VUKOnlineService;
class VUKOnlineSession;
class VUKOnlineWorkflow;
class VUKPrompts;
class VUKReviewFeedbackStorage;
class VUKUserDefaults;
class VUKWebView;

// The modes of the program, each made with the open set's objects, the main
// window and the parts of the program it reaches: the image-set mode
// (VUKImageSetModeController with the statistics, news, votes and feedback
// panes), the enter-data mode (VUKEnterDataModeController) and the arbitrate
// and set-form-type modes (VUKArbitrationModes.h, their example pages from
// the online service's project help addresses).
class VUKApplicationModes : public VUKModeFactory {
public:
    // Everything is lent and outlives the modes.
    struct Environment {
        VUKModeSession session; // the open set's objects
        VUKUserDefaults *defaults = nullptr; // the preferences; required
        // Sign-in state, help links and project help pages.
        VUKOnlineSession *online = nullptr;
        // The keying and statistics services behind `online` (the same
        // object in the program): the image-set mode's list, downloads,
        // submits and panes. None: nobody is signed in there and the list
        // stays empty.
        VUKOnlineService *service = nullptr;
        // The review feedback pane's store; none: no feedback pane.
        VUKReviewFeedbackStorage *feedback = nullptr;
        // The application's error presentation.
        std::function<void(const VUKError &error)> presentError;
        // Every web view of the modes.
        std::function<std::unique_ptr<VUKWebView>()> makeWebView;
        // Where clicked links leave the program.
        VUKExternalURLOpener *urlOpener = nullptr;
        // The questions and notices of every mode and its windows; required.
        VUKPrompts *prompts = nullptr;
        // The review survey at the end of a review set.
        VUKOnlineWorkflow *survey = nullptr;
        // The key of the shipped dictionaries, for every validator.
        const VUKDictionaryKeyProvider *keyProvider = nullptr;
        // The record grids' column layouts.
        VUKColumnsInfo *columnsInfo = nullptr;
        // The separate window of the set's pages.
        VUKImageViewer *imageViewer = nullptr;
    };

    explicit VUKApplicationModes(Environment environment);
    ~VUKApplicationModes() override;

    std::unique_ptr<VUKImageSetMode> makeImageSetMode(VUKMainWindowControlling &window) override;
    std::unique_ptr<VUKModeController> makeEnterDataMode(VUKMainWindowControlling &window) override;
    std::unique_ptr<VUKModeController> makeArbitrateMode(VUKMainWindowControlling &window) override;
    std::unique_ptr<VUKModeController> makeSetFormTypeMode(VUKMainWindowControlling &window) override;

private:
    // What every keying mode is given.
    VUKKeyingModeServices keyingServices() const;
    VUKArbitrationModeServices arbitrationServices() const;

    Environment m_environment;
    // The online service as the image-set mode reaches it: the service, or
    // without one the session's user alone (m_sessionOnly).
    VUKImageSetOnline *m_imageSetOnline = nullptr;
    std::unique_ptr<VUKImageSetOnline> m_sessionOnly;
};
