#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VUKApplicationController;
class VUKApplicationModes;
class VUKColumnsInfo;
class VUKDesktopURLOpener;
class VUKExternalURLOpener;
class VUKFKeychain;
class VUKHandwritingPalette;
class VUKImageViewer;
class VUKKeyboardFocusRing;
class VUKMessageBoxPrompter;
class VUKOnlineDictionaryKey;
class VUKOnlineService;
class VUKOpenSet;
class VUKOstrelReviewFeedbackService;
class VUKPrompts;
class VUKReachability;
class VUKReturnKeyButtons;
class VUKReviewFeedbackStorage;
class VUKSignInWindows;
class VUKSingleInstance;
class VUKSubmissionSurveyController;
class VUKTellingURLOpener;
class VUKUserDefaults;
class VUKWebView;
class VUKWindowFitter;

// The composition root: the one place that builds what the signed-in user
// and the open set need and hands each part to those that use it, through
// their constructors. Nothing below app/ reaches a process-wide registry for
// these; everything here is made once and lives until the program ends.
// Which part is made from what and handed to whom is the table "The
// composition root" in Quorvik/README.md; the order it is made in is in
// Quorvik/app/README.md.
//
// Seams lets tests put their own outside edges in (a keyring in memory, a
// switchable network, web views without a browser engine, a recording
// browser); what is left out is the desktop's own.
//
// Destruction runs the exit routines after the controller is gone: the
// feedback store is emptied and the online service drops its private
// keychain and the session's credential.
class VUKProgram {
public:
    using WebViewFactory = std::function<std::unique_ptr<VUKWebView>()>;

    struct Seams {
        VUKUserDefaults *preferences = nullptr; // none: the user's preferences
        VUKFKeychain *keychain = nullptr; // none: the desktop's keyring
        VUKReachability *reachability = nullptr; // none: the host's network
        VUKExternalURLOpener *urlOpener = nullptr; // none: the desktop's browser
        VUKPrompts *prompts = nullptr; // none: message boxes
        WebViewFactory makeWebView; // none: Qt WebEngine
        // Opens the program's own documents (the acknowledgements page); none: the desktop's handler.
        std::function<bool(const QUrl &document)> openDocument;
    };

    // The program with the desktop's own outside edges.
    VUKProgram();
    explicit VUKProgram(Seams seams);
    ~VUKProgram();
    VUKProgram(const VUKProgram &) = delete;
    VUKProgram &operator=(const VUKProgram &) = delete;

    // One program for the user's files: the lock in the application folder
    // (VUKSingleInstance), with the socket of later starts in the user's
    // instance folder, to be taken before anything else touches the user's
    // files and held until the program's objects are gone.
    static std::unique_ptr<VUKSingleInstance> claimInstance();
    // A start that found the program running: its window comes to the front,
    // or, when it does not answer so, the user is told that it runs. The
    // start's exit code (0: nothing went wrong); none when the running
    // program ended while it was asked (it was quitting) and this start,
    // holding the lock now, goes on as the program.
    static std::optional<int> handOverToRunningProgram(VUKSingleInstance &instance);
    // Later starts bring this program's window to the front, while it lives.
    void answerLaterStarts(VUKSingleInstance &instance);

    // Start-up: the main window and the sign-in (VUKApplicationCore).
    void start();

    VUKApplicationController &controller() const { return *m_controller; }
    VUKOnlineService &onlineService() const { return *m_online; }
    VUKReviewFeedbackStorage &feedbackStorage() const { return *m_feedback; }
    VUKOpenSet &openSet() const { return *m_openSet; }
    VUKColumnsInfo &columnsInfo() const { return *m_columnsInfo; }
    VUKImageViewer &imageViewer() const { return *m_imageViewer; }
    // Null once the main window that holds it has gone.
    VUKSubmissionSurveyController *survey() const;

private:
    VUKUserDefaults &m_preferences;
    // First made, last gone: every window of the program fits the screen.
    std::unique_ptr<VUKWindowFitter> m_windowFitter;
    // Likewise: the keyboard's place is marked in every window.
    std::unique_ptr<VUKKeyboardFocusRing> m_focusRing;
    // Likewise: Return presses the button the keyboard is on.
    std::unique_ptr<VUKReturnKeyButtons> m_returnKeyButtons;
    // The program's one prompts, unless the seams give theirs: handed to every
    // window that asks or tells the user something.
    std::unique_ptr<VUKMessageBoxPrompter> m_prompter;
    std::unique_ptr<VUKReachability> m_hostReachability;
    // The desktop's browser, unless the seams give one.
    std::unique_ptr<VUKDesktopURLOpener> m_desktopOpener;
    // The browser (the desktop's or the seam's), telling what it could not open.
    std::unique_ptr<VUKTellingURLOpener> m_urlOpener;
    std::unique_ptr<VUKColumnsInfo> m_columnsInfo;
    std::unique_ptr<VUKSignInWindows> m_signInWindows;
    std::unique_ptr<VUKOnlineService> m_online;
    std::unique_ptr<VUKOstrelReviewFeedbackService> m_feedbackService;
    std::unique_ptr<VUKReviewFeedbackStorage> m_feedback;
    std::unique_ptr<VUKOnlineDictionaryKey> m_dictionaryKey;
    std::unique_ptr<VUKOpenSet> m_openSet;
    std::unique_ptr<VUKImageViewer> m_imageViewer;
    // Made here, then a child of the main window (its sheet), which deletes it.
    QPointer<VUKSubmissionSurveyController> m_survey;
    std::unique_ptr<VUKApplicationModes> m_modes;
    std::unique_ptr<VUKApplicationController> m_controller;
    // The process's palette (VUKManagingPanelsAdditions), lent the online service while this lives.
    QPointer<VUKHandwritingPalette> m_handwritingPalette;
    // The lock whose later starts this program answers; lent.
    VUKSingleInstance *m_instance = nullptr;
};
