#include "VUKWindowFitter.h"

#include "VUKWindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Where the fitter last placed a window (client area), so that a window
// grown before anyone moved it is centred again.
const char kPlacedAt[] = "vukPlacedAt";
// The spacer a message box is given once, to be as wide as its title and its texts need.
class TextRoom : public QSpacerItem {
public:
    explicit TextRoom(int width) : QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed) { }
};

} // namespace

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
            if (event->type() == QEvent::Show) {
                if (VUKWindowPlacement::becomesDialog(window->windowFlags()))
                    makeDialogLike(window);
                if (auto *box = qobject_cast<QMessageBox *>(window))
                    makeRoomForTexts(box);
            }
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

void VUKWindowFitter::makeRoomForTexts(QMessageBox *box)
{
    // A message box leaves room for its title beside a close button only;
    // window managers that add an icon, minimize and maximize cut the title
    // short. And it is as wide as its bold text needs, so that a short
    // question ("Sign out?") wraps its explanation into a narrow column of
    // many lines. A spacer across the box's grid makes its layout, and so
    // the box, as wide as the whole title and a few balanced lines of the
    // explanation need (the box sizes itself from its layout when it shows).
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    int width = VUKWindowPlacement::widthForTitle(metrics.horizontalAdvance(box->windowTitle()), metrics.height())
        - grid->contentsMargins().left() - grid->contentsMargins().right();
    if (const auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        informative && !informative->text().isEmpty()) {
        const QFontMetrics textMetrics(informative->font());
        int advance = 0;
        for (const QString &paragraph : informative->text().split(u'\n'))
            advance = std::max(advance, textMetrics.horizontalAdvance(paragraph));
        const auto *icon = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        const int iconColumn
            = icon && !icon->pixmap().isNull() ? icon->sizeHint().width() + std::max(0, grid->horizontalSpacing()) : 0;
        width = std::max(
            width, iconColumn + VUKWindowPlacement::widthForMessage(advance, textMetrics.averageCharWidth()));
    }
    // Never wider than the screen leaves room for.
    if (const QScreen *screen = box->screen())
        width = std::min(width, screen->availableGeometry().width() * 3 / 4);
    for (int i = 0; i < grid->count(); ++i) {
        if (auto *room = dynamic_cast<TextRoom *>(grid->itemAt(i))) {
            // Shown again, perhaps under another title.
            room->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            grid->invalidate();
            return;
        }
    }
    grid->addItem(new TextRoom(width), grid->rowCount(), 0, 1, grid->columnCount());
}

QMargins VUKWindowFitter::expectedFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    return VUKWindowPlacement::expectedFrame(
        handle ? handle->frameMargins() : QMargins(), owner ? owner->frameMargins() : QMargins());
}

void VUKWindowFitter::fit(QWidget *window, bool placeAnew)
{
    QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = expectedFrame(window);
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect ownerFrame = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    const QRect placed = window->property(kPlacedAt).toRect();
    const QRect geometry = placeAnew
        ? VUKWindowPlacement::place(window->size(), frame, ownerFrame, available)
        : VUKWindowPlacement::resized(window->geometry(), placed, frame, ownerFrame, available);
    const bool standsWherePlaced
        = placeAnew || VUKWindowPlacement::standsWherePlaced(window->geometry(), placed, frame);
    if (geometry != window->geometry())
        window->setGeometry(geometry);
    if (standsWherePlaced)
        window->setProperty(kPlacedAt, geometry);
}
