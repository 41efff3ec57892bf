/*
 * Measures the buttons, lets VUKCommandStripPlan choose rows and titles for a width, and places
 * the leading layout and the buttons by that plan. heightForWidth() and setGeometry() both go
 * through laidOut(), so for the same width the height asked for and the rows placed agree. All
 * rows share the height of the tallest item. The layout frees its items and the leading layout,
 * but not the button widgets.
 */
#include "VUKCommandStripLayout.h"

#include "VUKCommandStripPlan.h"
#include "VUKElidingToolButton.h"

#include <QWidget>

#include <algorithm>

struct VUKCommandStripLayout::Laid {
    VUKCommandStripPlan::Plan plan;
    QList<int> widths; // per button, with the title the plan gives it
};

VUKCommandStripLayout::VUKCommandStripLayout(QWidget *parent) : QLayout(parent)
{
}

VUKCommandStripLayout::~VUKCommandStripLayout()
{
    // takeAt(0) hands out the leading layout first, then the buttons' items. Deleting a
    // QWidgetItem leaves its button alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void VUKCommandStripLayout::setLeading(QLayout *leading)
{
    // The layout set before is deleted, so nobody may keep a pointer to it. With null the strip
    // opens with its first button.
    delete m_leading;
    m_leading = leading;
    if (leading)
        addChildLayout(leading);
    invalidate();
}

void VUKCommandStripLayout::addButton(VUKElidingToolButton *button, const QString &fullTitle, const QString &shortTitle)
{
    addChildWidget(button);
    // Without a shorter title the full one stands in, so the plan sees two equal widths and either
    // choice shows the same text.
    m_commands.append({new QWidgetItem(button), button, fullTitle, shortTitle.isEmpty() ? fullTitle : shortTitle});
    button->setToolTip(fullTitle);
    invalidate();
}

// QLayout gives the item to the layout, so one that arrives this way is freed and takes no place
// in the strip.
void VUKCommandStripLayout::addItem(QLayoutItem *item)
{
    // Only setLeading() and addButton() add items.
    delete item;
}

int VUKCommandStripLayout::count() const
{
    return int(m_commands.size()) + (m_leading ? 1 : 0);
}

QLayoutItem *VUKCommandStripLayout::itemAt(int index) const
{
    // The leading layout counts as item 0 and shifts the buttons by one: with it, index 3 is
    // m_commands[2]. takeAt() counts the same way.
    if (m_leading) {
        if (index == 0)
            return m_leading;
        --index;
    }
    return index >= 0 && index < m_commands.size() ? m_commands.at(index).item : nullptr;
}

QLayoutItem *VUKCommandStripLayout::takeAt(int index)
{
    if (m_leading) {
        if (index == 0) {
            QLayoutItem *leading = m_leading;
            m_leading = nullptr;
            return leading;
        }
        --index;
    }
    if (index < 0 || index >= m_commands.size())
        return nullptr;
    return m_commands.takeAt(index).item;
}

int VUKCommandStripLayout::spacingOrDefault() const
{
    // A negative spacing means that none can be given, and 6 pixels are used.
    const int own = spacing();
    return own >= 0 ? own : 6;
}

int VUKCommandStripLayout::rowHeight() const
{
    int height = m_leading ? m_leading->sizeHint().height() : 0;
    for (const Command &command : m_commands)
        height = std::max(height, command.item->sizeHint().height());
    return height;
}

VUKCommandStripLayout::Laid VUKCommandStripLayout::laidOut(int width) const
{
    // Both titles are measured, not the text shown now, so the plan does not depend on the layout
    // before.
    QList<VUKCommandStripPlan::Button> buttons;
    for (const Command &command : m_commands)
        buttons.append(
            {command.button->widthForText(command.fullTitle), command.button->widthForText(command.shortTitle)});
    const QMargins margins = contentsMargins();
    Laid laid;
    laid.plan = VUKCommandStripPlan::plan(width - margins.left() - margins.right(),
        m_leading ? m_leading->sizeHint().width() : 0, spacingOrDefault(), buttons, MaximumRows);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        laid.widths.append(laid.plan.shortTitle.at(i) ? buttons.at(i).shortWidth : buttons.at(i).fullWidth);
    return laid;
}

QSize VUKCommandStripLayout::sizeHint() const
{
    // The preferred width is one row of full titles; narrower widths are answered by
    // heightForWidth().
    int width = m_leading ? m_leading->sizeHint().width() : 0;
    for (const Command &command : m_commands)
        width += spacingOrDefault() + command.button->widthForText(command.fullTitle);
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), rowHeight() + margins.top() + margins.bottom());
}

QSize VUKCommandStripLayout::minimumSize() const
{
    // The widest single item sets the minimum, so the strip can shrink far below its hint.
    int width = m_leading ? m_leading->minimumSize().width() : 0;
    for (const Command &command : m_commands)
        width = std::max(width, command.item->minimumSize().width());
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), rowHeight() + margins.top() + margins.bottom());
}

int VUKCommandStripLayout::heightForWidth(int width) const
{
    const int rows = laidOut(width).plan.rows;
    const QMargins margins = contentsMargins();
    // Two rows of 24 with a spacing of 6 give 2 * 24 + 6 = 54, plus the margins.
    return rows * rowHeight() + (rows - 1) * spacingOrDefault() + margins.top() + margins.bottom();
}

void VUKCommandStripLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const Laid laid = laidOut(rect.width());
    m_rows = laid.plan.rows;
    const int height = rowHeight();
    const int spacing = spacingOrDefault();
    int x = area.x();
    if (m_leading) {
        const int width = std::min(m_leading->sizeHint().width(), area.width());
        m_leading->setGeometry(QRect(x, area.y(), width, height));
        x += width + spacing;
    }
    // A squeezed last row shares what is left of its width.
    QList<int> widths = laid.widths;
    if (!laid.plan.fits) {
        const int last = laid.plan.rows - 1;
        int needed = last == 0 && m_leading ? x - area.x() : 0;
        for (qsizetype i = 0; i < widths.size(); ++i)
            if (laid.plan.row.at(i) == last)
                needed += widths.at(i) + spacing;
        // Each button counts with one spacing after it, so the room is the area plus one spacing.
        // Three buttons of 90 in a second row 200 wide with spacing 6 need 288 against 206; each
        // becomes int(96 * 206 / 288) - 6 = 62, and 3 * 62 + 2 * 6 = 198 fits. In a first row the
        // leading part is taken off both sides, as it is not scaled.
        if (needed > area.width() + spacing) {
            const double scale = double(area.width() + spacing - (last == 0 ? x - area.x() : 0))
                / double(needed - (last == 0 ? x - area.x() : 0));
            for (qsizetype i = 0; i < widths.size(); ++i)
                if (laid.plan.row.at(i) == last)
                    widths[i] = std::max(1, int((widths.at(i) + spacing) * scale) - spacing);
        }
    }
    int row = 0;
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        const Command &command = m_commands.at(i);
        // A new row starts again at the left edge, which relies on the plan giving the rows in
        // ascending order.
        if (laid.plan.row.at(i) != row) {
            row = laid.plan.row.at(i);
            x = area.x();
        }
        const QString &title = laid.plan.shortTitle.at(i) ? command.shortTitle : command.fullTitle;
        // A changed text makes a button ask for a new layout, so only a real change is passed on.
        if (command.button->text() != title)
            command.button->setText(title);
        command.item->setGeometry(QRect(x, area.y() + row * (height + spacing), widths.at(i), height));
        x += widths.at(i) + spacing;
    }
}
