/*
 * Measures the text in a window's shown widgets against the room each one has at that moment, and
 * returns one line per fault. faults() checks the window's frame against the screen, then walks
 * its descendants and hands each shown widget to the check for its kind. The checks share nothing
 * but the list they append to, so an empty list means that nothing was found. They read current
 * sizes, so the window must be laid out and visible first. keepPicture() stands apart and saves
 * what the window looks like.
 */
#include "VUKWindowFit.h"

#include "VUKElidingToolButton.h"
#include "VUKTabView.h"
#include "VUKTabViewItem.h"
#include "VUKTabViewSelector.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace VUKWindowFit {

namespace {

// How much the shortest text with its ampersand mnemonics needs in `metrics`.
int textWidth(const QFontMetrics &metrics, QString text)
{
    // Only an ampersand with no other right after it is removed, so a doubled one loses its second
    // half and leaves the one that is drawn: "Save && &Quit" is measured as "Save & Quit".
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    text.remove(mnemonic);
    int widest = 0;
    // Lines are drawn one below the other, so the widest alone sets the width. Lines of 40 and 65
    // pixels need 65, not 105.
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\" in \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text, widget->window()->windowTitle());
}

// A cut text is allowed only where the tooltip shows it whole.
bool shownWholeInTooltip(const QString &tooltip, const QString &text)
{
    // Every string contains the empty one, so without the first test an empty text would count as
    // shown by whatever tooltip there is.
    return !text.isEmpty() && tooltip.contains(text);
}

// Reports a button whose text is wider than its contents rectangle. The width needed is counted in
// one of three ways: by what an eliding command really shows, by the size hint for check boxes and
// radio buttons, or by text plus icon for the rest.
void checkButton(QAbstractButton *button, QStringList &faults)
{
    const QString text = button->text();
    // A command under the records that cuts its title is a fault even with
    // the title whole in its tooltip: the line has room for every title.
    if (const auto *command = qobject_cast<VUKElidingToolButton *>(button)) {
        // The button has already shortened its title to suit its width, so comparing strings finds
        // the cut with no measuring. This has to come before the tooltip test below, which would
        // excuse it.
        if (command->shownText() != text)
            faults.append(QStringLiteral("%1: cut to \"%2\" in %3")
                              .arg(describe(button, text), command->shownText())
                              .arg(button->width()));
        return;
    }
    if (text.isEmpty() || shownWholeInTooltip(button->toolTip(), text))
        return;
    int needed = textWidth(button->fontMetrics(), text);
    // The size hint also covers the indicator and the gap beside it, which the width of the text
    // alone would miss.
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
        needed = button->sizeHint().width();
    } else {
        auto *tool = qobject_cast<QToolButton *>(button);
        // With this style no text is drawn, so there is none to cut.
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // An icon beside the text takes width from it, while one above the text does not. With a
        // text of 60 and an icon of 16 the button needs 76, so contents 70 wide are a fault; with
        // the text under the icon 60 is enough.
        if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon))
            needed += button->iconSize().width();
    }
    if (needed > button->contentsRect().width())
        faults.append(QStringLiteral("%1: needs %2, has %3")
                          .arg(describe(button, text))
                          .arg(needed)
                          .arg(button->contentsRect().width()));
}

// A wrapped label can run out of height and an unwrapped one out of width, so only one of the two
// is compared. Labels that show a picture are passed over.
void checkLabel(QLabel *label, QStringList &faults)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull() || shownWholeInTooltip(label->toolTip(), text))
        return;
    if (label->wordWrap()) {
        // Asks how high the text becomes when wrapped at the present width. Three lines of 16 need
        // 48, so a label 32 high loses its last line and is reported.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults.append(QStringLiteral("%1: needs %2 high, has %3")
                              .arg(describe(label, text))
                              .arg(needed)
                              .arg(label->height()));
        return;
    }
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        faults.append(
            QStringLiteral("%1: needs %2, has %3").arg(describe(label, text)).arg(needed).arg(label->width()));
}

// Checks every tab, including those the bar has scrolled away. Unlike a header's column, a tab
// outside the bar is a fault even when its own text fits, unless its tooltip holds the text.
void checkTabBar(QTabBar *tabs, QStringList &faults)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = tabs->tabText(i);
        const QRect tab = tabs->tabRect(i);
        if (text.isEmpty() || shownWholeInTooltip(tabs->tabToolTip(i), text))
            continue;
        int needed = textWidth(tabs->fontMetrics(), text);
        if (!tabs->tabIcon(i).isNull())
            needed += tabs->iconSize().width();
        if (needed > tab.width() || !tabs->rect().contains(tab))
            faults.append(QStringLiteral("tab %1: needs %2, has %3 at %4")
                              .arg(describe(tabs, text))
                              .arg(needed)
                              .arg(tab.width())
                              .arg(tab.x()));
    }
}

// Does the same for the tabs of a VUKTabView, whose names are drawn in the selector's segments. No
// tooltip excuses a cut name here, and a view without a visible selector has nothing to check.
void checkTabView(VUKTabView *tabView, QStringList &faults)
{
    VUKTabViewSelector *selector = tabView->tabViewSelector();
    if (!selector || !selector->isVisible())
        return;
    // The names are measured in the title font for this control size, which need not be the
    // selector's own font.
    const QFontMetrics metrics(VUKTabViewSelector::titleFont(selector->font(), tabView->controlSize()));
    for (std::int64_t s = 0; s < tabView->state().tabCount(); ++s) {
        const VUKTabViewItem *item = tabView->tabItemAtSegmentIndex(s);
        if (!item)
            continue;
        const QRectF segment = selector->segmentRect(s);
        const int needed = metrics.horizontalAdvance(item->name());
        // Segment edges are fractional, so one pixel of overrun is let through. In a selector 300
        // wide a right edge at 300.5 passes and one at 301.5 is a fault.
        if (needed > segment.width() || segment.right() > selector->width() + 1)
            faults.append(QStringLiteral("tab %1: needs %2, has %3")
                              .arg(describe(tabView, item->name()))
                              .arg(needed)
                              .arg(segment.width()));
    }
}

// Compares each column title, in the font the model gives it, with the width of its section.
// Vertical headers and headers without a model are left out.
void checkHeader(QHeaderView *header, QStringList &faults)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    // The style keeps this margin on both sides of the title, hence twice. With a margin of 4 a
    // title of 70 needs 78, so a section of 75 is too narrow.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        const int position = header->sectionViewportPosition(logical);
        // The test is on the section's left edge. A column that starts in view but runs out on the
        // right is still checked, against its full width.
        if (position < 0 || position >= header->viewport()->width())
            continue; // scrolled out of view: the user scrolls to it
        const QString text = header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        const QString tooltip = header->model()->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString();
        if (text.isEmpty() || shownWholeInTooltip(tooltip, text))
            continue;
        const QVariant font = header->model()->headerData(logical, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics metrics
            = font.canConvert<QFont>() ? QFontMetrics(font.value<QFont>()) : header->fontMetrics();
        const int needed = textWidth(metrics, text) + margin;
        if (needed > header->sectionSize(logical))
            faults.append(QStringLiteral("header %1: needs %2, has %3")
                              .arg(describe(header, text))
                              .arg(needed)
                              .arg(header->sectionSize(logical)));
    }
}

// Looks at the cells directly under the view's root index, in the first 100 rows at most, which
// bounds the time spent on a long list. Child rows of a tree are not visited.
void checkItemView(QAbstractItemView *view, QStringList &faults)
{
    QAbstractItemModel *model = view->model();
    if (!model || qobject_cast<QHeaderView *>(view))
        return;
    const QRect shown = view->viewport()->rect();
    const QModelIndex root = view->rootIndex();
    const int rows = std::min(model->rowCount(root), 100);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QRect cell = view->visualRect(index);
            // visualRect() is in viewport coordinates, so a cell scrolled away does not meet the
            // viewport's rectangle. One that is partly in view is still judged by its full width.
            if (cell.isEmpty() || !shown.intersects(cell))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty() || shownWholeInTooltip(index.data(Qt::ToolTipRole).toString(), text))
                continue;
            // The hint comes from the cell's delegate, so it counts padding, icon and font as well
            // as the text.
            const int needed = view->sizeHintForIndex(index).width();
            if (needed > cell.width())
                faults.append(QStringLiteral("cell %1 (%2, %3): needs %4, has %5")
                                  .arg(describe(view, text))
                                  .arg(row)
                                  .arg(column)
                                  .arg(needed)
                                  .arg(cell.width()));
        }
    }
}

// Whether some of `widget` shows in its window: its rectangle, clipped by
// every parent's, is not empty. Its visible region will not do: that of an
// item view or a header leaves out the viewport that covers it whole, so
// their cut texts would never be looked at.
bool isShown(const QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    QRect shown = widget->rect();
    QPoint offset;
    // Moves each parent's rectangle into the widget's own coordinates and cuts by it, up to the
    // window. A widget 100 wide at x 50 in a parent 80 wide keeps columns 0 to 29; at x 90 nothing
    // is left and it counts as not shown.
    for (const QWidget *w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset -= w->pos();
        shown &= QRect(offset, w->parentWidget()->size());
    }
    return !shown.isEmpty();
}

} // namespace

// Edges may touch: a window that fills the available area exactly is within it.
bool fitsWithin(const QRect &inner, const QRect &outer)
{
    return outer.contains(inner);
}

QStringList faults(QWidget *window)
{
    QStringList found;
    const QRect available = window->screen()->availableGeometry();
    if (!fitsWithin(window->frameGeometry(), available))
        found.append(QStringLiteral("window \"%1\" (%2): frame %3,%4 %5x%6 outside the screen's %7x%8")
                         .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()))
                         .arg(window->frameGeometry().x())
                         .arg(window->frameGeometry().y())
                         .arg(window->frameGeometry().width())
                         .arg(window->frameGeometry().height())
                         .arg(available.width())
                         .arg(available.height()));
    // The order of the casts matters: a header is also an item view, so it must be tried first to
    // reach checkHeader(). A widget of none of these kinds is passed over, though its children are
    // still visited by themselves.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Sheets and pop-ups are windows of their own, checked when they show.
        if (widget->window() != window || !isShown(widget))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            checkButton(button, found);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            checkLabel(label, found);
        else if (auto *tabs = qobject_cast<QTabBar *>(widget))
            checkTabBar(tabs, found);
        else if (auto *header = qobject_cast<QHeaderView *>(widget))
            checkHeader(header, found);
        else if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            checkItemView(view, found);
        else if (auto *tabView = qobject_cast<VUKTabView *>(widget))
            checkTabView(tabView, found);
    }
    return found;
}

// Draws the window's contents without the frame around them. An existing picture of the same name
// is overwritten, and a folder that is already there is no failure.
bool keepPicture(QWidget *window, const QString &folder, const QString &name)
{
    if (!QDir().mkpath(folder))
        return false;
    return window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace VUKWindowFit
