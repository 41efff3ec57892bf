#include "VUKWindowFitter.h"

#include "VUKWindowPlacement.h"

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

void VUKWindowFitter::makeDialogLike(QWidget *window)
{
    // Set on the native window, so that the shown window is not made anew.
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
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
