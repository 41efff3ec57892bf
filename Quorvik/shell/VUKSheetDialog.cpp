#include "VUKSheetDialog.h"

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
        QDialog::done(code);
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
