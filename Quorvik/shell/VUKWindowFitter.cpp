#include "VUKWindowFitter.h"

#include "VUKWindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QWindow>

VUKWindowFitter::VUKWindowFitter(QObject *parent) : QObject(parent)
{
}

bool VUKWindowFitter::isFitted(const QWidget *window)
{
    if (!window || !window->isWindow() || qobject_cast<const QMainWindow *>(window))
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

bool VUKWindowFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (isFitted(window) && window->isVisible()) {
            if (event->type() == QEvent::Show)
                makeDialogLike(window);
            fit(window, event->type() == QEvent::Show);
        }
    }
    return QObject::eventFilter(watched, event);
}

QWindow *VUKWindowFitter::ownerWindow(const QWidget *window)
{
    if (const QWidget *parent = window->parentWidget())
        return parent->window()->windowHandle();
    for (QWidget *topLevel : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(topLevel) && topLevel->isVisible())
            return topLevel->windowHandle();
    }
    return nullptr;
}

void VUKWindowFitter::makeDialogLike(QWidget *window)
{
    // Set on the native window, so that the shown window is not made anew.
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    // A window manager decorates a window as a dialog (no minimize or
    // maximize, kept above its owner) only when it knows the owner; windows
    // made without a parent (About, preferences, the palette) get the main window.
    if (!handle->transientParent()) {
        QWindow *owner = ownerWindow(window);
        if (owner && owner != handle)
            handle->setTransientParent(owner);
    }
    Qt::WindowFlags flags = handle->flags();
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint);
    if (flags != handle->flags())
        handle->setFlags(flags);
}

void VUKWindowFitter::fit(QWidget *window, bool placeAnew)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect geometry = placeAnew ? VUKWindowPlacement::place(window->size(), frame,
                               owner && owner->isVisible() ? owner->frameGeometry() : QRect(), available)
                                     : VUKWindowPlacement::keptWithin(window->geometry(), frame, available);
    if (geometry != window->geometry())
        window->setGeometry(geometry);
}
