#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

// A dialog that runs either as a sheet on a window (window-modal, the caller
// hears the code it ended with after it has gone) or application-modally
// (runModal() returns the code). Buttons, the Escape key and the window's
// close button all end it through endWithCode(); subclasses choose the code
// for Escape and close by overriding reject().
//
// While a sheet is up, hasAttachedSheet() of its window answers true. A
// sheet that has the keyboard as it ends gives it back to its window.
class VUKSheetDialog : public QDialog {
    Q_OBJECT

public:
    using DidEnd = std::function<void(int returnCode)>;

    explicit VUKSheetDialog(QWidget *parent = nullptr);

    // Shows the dialog as a sheet on `parentWindow`'s window; `didEnd` runs
    // once, when the sheet ends, after it was hidden. Nothing happens while
    // the dialog is already a sheet or running modally, or without a window.
    void beginSheetModalForWindow(QWidget *parentWindow, DidEnd didEnd = {});
    // Runs the dialog application-modally and answers the code it ended with.
    int runModal();
    // Ends the sheet (its end step then runs with `code`) or the modal run
    // (runModal() answers `code`); a window that is neither is only hidden.
    void endWithCode(int code);

    bool isSheet() const { return m_sheet; }
    bool isRunningModal() const { return m_runningModal; }
    // The window the sheet was last begun on; null when none or gone.
    QWidget *sheetParentWindow() const { return m_parentWindow; }

    // Whether a sheet is up on `window`.
    static bool hasAttachedSheet(const QWidget *window);

    void done(int code) override;

protected:
    // After a sheet ended and was hidden, before the caller's end step.
    virtual void sheetDidEnd(int code) { Q_UNUSED(code) }

private:
    // Whether the keyboard is in this window or a window over it.
    bool hasKeyboard() const;

    QPointer<QWidget> m_parentWindow;
    DidEnd m_didEnd;
    bool m_sheet = false;
    bool m_runningModal = false;
    bool m_ending = false;
};
