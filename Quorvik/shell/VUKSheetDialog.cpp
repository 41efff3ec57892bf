#include "VUKSheetDialog.h"

#include <QApplication>

#include <utility>

VUKSheetDialog::VUKSheetDialog(QWidget *parent) : QDialog(parent)
{
}

void VUKSheetDialog::beginSheetModalForWindow(QWidget *parentWindow, DidEnd didEnd)
{
    if (m_sheet || m_runningModal || !parentWindow)
        return;
    QWidget *window = parentWindow->window();
    m_parentWindow = window;
    if (parentWidget() != window)
        setParent(window, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::WindowModal);
    m_didEnd = std::move(didEnd);
    m_sheet = true;
    show();
    raise();
    activateWindow();
}

int VUKSheetDialog::runModal()
{
    if (m_sheet || m_runningModal)
        return Rejected;
    m_runningModal = true;
    setWindowModality(Qt::ApplicationModal);
    const int code = exec();
    m_runningModal = false;
    return code;
}

void VUKSheetDialog::endWithCode(int code)
{
    if (m_ending)
        return;
    m_ending = true;
    if (m_sheet) {
        m_sheet = false;
        DidEnd didEnd = std::exchange(m_didEnd, DidEnd());
        QPointer<VUKSheetDialog> alive(this);
        // Hidden, a sheet that had the keyboard leaves it with no window
        // until the window system names one, and names none by itself: the
        // window under it asks for it now, before the end steps (which may
        // hand it on), so the user's next key goes on there.
        const bool hadKeyboard = hasKeyboard();
        const QPointer<QWidget> under = m_parentWindow;
        QDialog::done(code);
        if (hadKeyboard && under && under->isVisible())
            under->activateWindow();
        if (alive)
            sheetDidEnd(code);
        if (didEnd)
            didEnd(code);
        if (alive)
            m_ending = false;
        return;
    }
    if (m_runningModal)
        QDialog::done(code);
    else
        hide();
    m_ending = false;
}

bool VUKSheetDialog::hasKeyboard() const
{
    // This window or one over it, such as a notice on the sheet.
    for (const QWidget *window = QApplication::activeWindow(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == this)
            return true;
    }
    return false;
}

void VUKSheetDialog::done(int code)
{
    endWithCode(code);
}

bool VUKSheetDialog::hasAttachedSheet(const QWidget *window)
{
    if (!window)
        return false;
    const QList<VUKSheetDialog *> dialogs = window->findChildren<VUKSheetDialog *>(Qt::FindDirectChildrenOnly);
    return std::any_of(dialogs.begin(), dialogs.end(), [](const VUKSheetDialog *dialog) { return dialog->isSheet(); });
}
