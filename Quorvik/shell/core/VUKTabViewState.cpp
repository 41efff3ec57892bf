/*
 * Keeps the tab list, the selection and the strip's segment numbers in step, and reports changes
 * through the host. Calls that insert, remove, show or hide a tab change m_items, have
 * validateTabViewSelector() renumber the segments, then bring m_selectedSegment back in line with
 * m_selectedTab. The first is a count of visible tabs, the second a list position, so they differ
 * once a tab before the selected one is hidden. Apart from the very first tab, a new selection
 * goes through selectSubviewAtSegmentIndex() into continueSelectingSubviewWithContext(), which
 * works with serials because host calls may alter the list.
 */
#include "VUKTabViewState.h"

#include "TabViewIdentifier.h"

#include <algorithm>
#include <cmath>

QString VUKTabViewState::placeholderIdentifier()
{
    return QStringLiteral("VUKTabViewDefaultItemIdentifier");
}

VUKTabViewState::VUKTabViewState(Host &host) : m_host(host)
{
}

bool VUKTabViewState::hasPlaceholder() const
{
    return tabItemIndexWithIdentifier(placeholderIdentifier()) >= 0;
}

// With the default minimum of 75, a name 50 wide gives 68 and is raised to 75; one 75 wide gives
// 93.
double VUKTabViewState::widthForName(const QString &name) const
{
    return std::max(m_host.nameWidth(name) + 18, m_minimalCaptionWidth);
}

std::int64_t VUKTabViewState::indexOfSerial(std::uint64_t serial) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).serial() == serial)
            return i;
    }
    return -1;
}

void VUKTabViewState::addTabWithName(const QString &name, const QVariant &identifier, QObject *viewController)
{
    const qsizetype before = m_items.size();
    insertTabWithName(name, identifier, viewController, before);
    // An unchanged size means the insert was refused, as for a placeholder offered to a list that
    // already has tabs.
    if (m_items.size() == before)
        return;
    if (before == 0 && m_selectedTab == -1) {
        // The very first tab is shown at once, without telling the delegate.
        const VUKTabViewItem &first = m_items.first();
        m_host.placeViewOfItem(first);
        m_host.addViewOfItem(first);
        m_selectedTab = 0;
        setSelectedSegment(first.visibleSegmentIndex());
    }
    // The placeholder leaves only after the real tab is in, since the last visible tab can't be
    // removed. If it was selected, its removal selects the first segment and tells the delegate.
    if (!TabViewIdentifier::isEqualToIdentifier(identifier, placeholderIdentifier()) && hasPlaceholder())
        removeTabWithIdentifier(placeholderIdentifier());
}

void VUKTabViewState::insertTabWithName(
    const QString &name, const QVariant &identifier, QObject *viewController, std::int64_t index)
{
    if (index < 0 || index > m_items.size())
        return;
    if (!m_items.isEmpty() && TabViewIdentifier::isEqualToIdentifier(identifier, placeholderIdentifier()))
        return;
    // The selected tab stays selected when a tab goes in before it.
    const bool shifted = m_selectedTab >= index && m_selectedTab < m_items.size();
    VUKTabViewItem item(identifier, name, viewController);
    item.setWidth(widthForName(name));
    m_items.insert(index, item);
    if (shifted)
        ++m_selectedTab;
    validateTabViewSelector();
    // Renumbering has moved the selected tab's segment, so the strip's selection is read again
    // from the tab.
    if (shifted)
        syncSelectedSegment();
}

void VUKTabViewState::removeTabWithIdentifier(const QVariant &identifier)
{
    withdrawTabWithIdentifier(identifier, true);
}

void VUKTabViewState::withdrawTabWithIdentifier(const QVariant &identifier, bool remove)
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    if (index < 0)
        return;
    const std::int64_t segment = m_items.at(index).visibleSegmentIndex();
    // Segment -1 marks a hidden tab; returning here also keeps it from matching an
    // m_selectedSegment of -1 below.
    if (segment < 0 || tabCount() < 2)
        return;
    auto withdraw = [this, index, remove] {
        if (remove)
            m_items.removeAt(index);
        else
            m_items[index].setVisible(false);
    };
    if (segment == m_selectedSegment) {
        // The selected tab goes: the first segment is selected, telling the delegate.
        m_host.removeViewOfItem(m_items.at(index));
        withdraw();
        // Without this reset, removing tab 0 would leave index 0 pointing at its successor, which
        // would pass for already selected and never get its view added. After hiding, the old view
        // would be removed a second time.
        m_selectedTab = -1;
        validateTabViewSelector();
        selectSubviewAtSegmentIndex(0);
        return;
    }
    // Another tab goes: the selected one stays selected, without a word.
    const bool hadSelection = m_selectedTab >= 0 && m_selectedTab < m_items.size();
    // Positions shift on removal, the serial doesn't: with tab 2 selected and tab 0 removed, the
    // search finds it again at 1.
    const std::uint64_t selected = hadSelection ? m_items.at(m_selectedTab).serial() : 0;
    withdraw();
    m_selectedTab = hadSelection ? indexOfSerial(selected) : -1;
    validateTabViewSelector();
    syncSelectedSegment();
}

void VUKTabViewState::removeAllTabs()
{
    if (m_items.isEmpty() || hasPlaceholder())
        return;
    // The loop runs over a copy, so it doesn't depend on m_items while the host is called.
    const QList<VUKTabViewItem> removed = m_items;
    for (const VUKTabViewItem &item : removed)
        m_host.removeViewOfItem(item);
    m_items.clear();
    // The old selection index is kept on purpose: when it was 0 (or none) the
    // placeholder is simply marked selected, otherwise the delegate hears of
    // the placeholder's selection.
    addTabWithName(QString(), placeholderIdentifier(), nullptr);
    // An old index of 2 is past the end of the one-tab list, so the selection runs in full with no
    // old tab. An old index of 0 already means the placeholder, and just the segment is set.
    selectSubviewAtSegmentIndex(0);
}

void VUKTabViewState::selectTabWithIdentifier(const QVariant &identifier)
{
    // Comes first because a hidden tab has segment -1 and could not be selected below.
    showTabWithIdentifier(identifier);
    if (TabViewIdentifier::isEqualToIdentifier(identifier, selectedItemIdentifier()))
        return;
    const std::int64_t segment = segmentIndexWithIdentifier(identifier);
    if (segment < 0)
        return;
    selectSubviewAtSegmentIndex(segment);
}

void VUKTabViewState::showTabWithIdentifier(const QVariant &identifier)
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    if (index < 0)
        return;
    m_items[index].setVisible(true);
    validateTabViewSelector();
    // With the first tab hidden and the second selected, the selected segment is 0; showing the
    // first moves it to 1.
    syncSelectedSegment();
}

void VUKTabViewState::hideTabWithIdentifier(const QVariant &identifier)
{
    withdrawTabWithIdentifier(identifier, false);
}

// The selection isn't touched, so a selected tab may be disabled and stay selected. Within this
// class only neighbourSegment() passes over disabled tabs.
void VUKTabViewState::setEnabledForTabWithIdentifier(const QVariant &identifier, bool enabled)
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    if (index < 0 || m_items.at(index).isEnabled() == enabled)
        return;
    m_items[index].setEnabled(enabled);
    m_host.stripDidChange();
}

void VUKTabViewState::enableTabWithIdentifier(const QVariant &identifier)
{
    setEnabledForTabWithIdentifier(identifier, true);
}

void VUKTabViewState::disableTabWithIdentifier(const QVariant &identifier)
{
    setEnabledForTabWithIdentifier(identifier, false);
}

void VUKTabViewState::setTitleForTabWithIdentifier(const QString &title, const QVariant &identifier)
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    if (index < 0)
        return;
    m_items[index].setName(title);
    // The segment grows or shrinks with its title, so that it is never cut.
    m_items[index].setWidth(widthForName(title));
    m_host.stripDidChange();
}

QString VUKTabViewState::tabTitleForIdentifier(const QVariant &identifier) const
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    return index < 0 ? QString(QLatin1String("")) : m_items.at(index).name();
}

// The first match wins. Inserting doesn't refuse a repeated identifier, so a later duplicate is
// not reached through it.
std::int64_t VUKTabViewState::tabItemIndexWithIdentifier(const QVariant &identifier) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).isEqualToIdentifier(identifier))
            return i;
    }
    return -1;
}

std::int64_t VUKTabViewState::segmentIndexWithIdentifier(const QVariant &identifier) const
{
    const std::int64_t index = tabItemIndexWithIdentifier(identifier);
    return index < 0 ? -1 : m_items.at(index).visibleSegmentIndex();
}

// The result points into m_items and holds only until the list changes. Negative segments are
// turned away because all hidden tabs share -1.
const VUKTabViewItem *VUKTabViewState::tabItemAtSegmentIndex(std::int64_t segment) const
{
    if (segment < 0)
        return nullptr;
    for (const VUKTabViewItem &item : m_items) {
        if (item.visibleSegmentIndex() == segment)
            return &item;
    }
    return nullptr;
}

QVariant VUKTabViewState::tabItemIdentifierWithSegmentIndex(std::int64_t segment) const
{
    const VUKTabViewItem *item = tabItemAtSegmentIndex(segment);
    return item ? item->identifier() : QVariant();
}

QVariant VUKTabViewState::selectedItemIdentifier() const
{
    if (m_selectedTab < 0 || m_selectedTab >= m_items.size())
        return QVariant();
    return m_items.at(m_selectedTab).identifier();
}

QObject *VUKTabViewState::selectedViewController() const
{
    if (m_selectedTab < 0 || m_selectedTab >= m_items.size())
        return nullptr;
    return m_items.at(m_selectedTab).viewController();
}

std::int64_t VUKTabViewState::neighbourSegment(int direction, bool wraps) const
{
    const std::int64_t count = tabCount();
    std::int64_t segment = m_selectedSegment;
    // Stops at count - 1 steps, so a search from a selected segment tries each other one at most
    // once and never returns its start.
    for (std::int64_t step = 1; step < count; ++step) {
        segment += direction;
        if (segment < 0 || segment >= count) {
            if (!wraps)
                return -1;
            // Adding count first keeps the remainder from going negative: of 4 segments, -1
            // becomes 3 and 4 becomes 0.
            segment = (segment + count) % count;
        }
        // Not null, because validateTabViewSelector() numbers the visible tabs from 0 to count - 1
        // without gaps.
        if (tabItemAtSegmentIndex(segment)->isEnabled())
            return segment;
    }
    return -1;
}

bool VUKTabViewState::selectSubviewAtSegmentIndex(std::int64_t segment)
{
    if (segment < 0 || m_items.isEmpty())
        return true;
    const VUKTabViewItem *newItem = tabItemAtSegmentIndex(segment);
    if (!newItem)
        return true;
    const bool hasOld = m_selectedTab >= 0 && m_selectedTab < m_items.size();
    // Choosing the selected tab again just realigns the strip; no views move and the delegate
    // isn't told.
    if (hasOld && m_items.at(m_selectedTab).serial() == newItem->serial()) {
        setSelectedSegment(newItem->visibleSegmentIndex());
        return true;
    }
    SelectionContext context;
    context.index = segment;
    if (hasOld)
        context.selectedTab = m_items.at(m_selectedTab).serial();
    context.newSelectedTab = newItem->serial();
    continueSelectingSubviewWithContext(context);
    return true;
}

void VUKTabViewState::tabCanHide(bool result, const SelectionContext &context)
{
    if (result) {
        continueSelectingSubviewWithContext(context);
        return;
    }
    // The old tab is looked up by serial, as it may have moved or gone since the context was made;
    // if it is gone, the strip is left alone.
    const std::int64_t old = context.selectedTab ? indexOfSerial(*context.selectedTab) : -1;
    if (old >= 0)
        setSelectedSegment(m_items.at(old).visibleSegmentIndex());
}

void VUKTabViewState::continueSelectingSubviewWithContext(const SelectionContext &context)
{
    // The delegate may change the tabs while it is told; each step finds its
    // tabs again and stops when the tab being selected has gone.
    std::int64_t newIndex = indexOfSerial(context.newSelectedTab);
    if (newIndex < 0)
        return;
    m_host.placeViewOfItem(m_items.at(newIndex));
    // Read once before the delegate runs, so both notices carry the same identifier even if
    // segments shift between them.
    const QVariant identifier = tabItemIdentifierWithSegmentIndex(context.index);
    m_host.willSelectTabWithIdentifier(identifier);
    if (m_selectedTab != -1 && context.selectedTab) {
        const std::int64_t oldIndex = indexOfSerial(*context.selectedTab);
        if (oldIndex >= 0)
            m_host.removeViewOfItem(m_items.at(oldIndex));
    }
    // The calls above may have moved or removed the tab, so the earlier position can't be used any
    // more.
    newIndex = indexOfSerial(context.newSelectedTab);
    if (newIndex < 0)
        return;
    // Index and segment are set before the view is added and the delegate told, so a host that
    // asks then already sees the new selection.
    m_selectedTab = newIndex;
    setSelectedSegment(m_items.at(newIndex).visibleSegmentIndex());
    m_host.addViewOfItem(m_items.at(newIndex));
    m_host.didSelectTabWithIdentifier(identifier);
}

void VUKTabViewState::syncSelectedSegment()
{
    if (m_selectedTab >= 0 && m_selectedTab < m_items.size())
        setSelectedSegment(m_items.at(m_selectedTab).visibleSegmentIndex());
}

// Reports to the host on a real change alone, so callers may realign the strip freely.
void VUKTabViewState::setSelectedSegment(std::int64_t segment)
{
    if (segment == m_selectedSegment)
        return;
    m_selectedSegment = segment;
    m_host.stripDidChange();
}

void VUKTabViewState::setControlSize(std::uint64_t controlSize)
{
    m_controlSize = controlSize == 0 ? 0 : 1;
    m_tabsHeight = m_controlSize == 0 ? 26 : 22;
    m_tabSlashWidth = 15;
    // Overwrites an earlier setDrawBackground(), so a background choice that departs from the
    // size's default must be made after this call.
    m_drawBackground = m_controlSize == 0;
    m_host.stripDidChange();
}

std::optional<double> VUKTabViewState::scrollStepForFirstTab() const
{
    if (m_items.isEmpty())
        return std::nullopt;
    // Uses the first tab in the list even when it is hidden. The factor is a float widened to
    // double, so a width of 100 gives slightly under 130.
    return m_items.first().width() * double(1.3f);
}

// Must follow each change to the list or to visibility, before segments are looked up. Widths 75,
// hidden and 93 get segments 0, -1 and 1; with a slash of 15 the strip is 8 + 168 + 1 = 177 wide.
void VUKTabViewState::validateTabViewSelector()
{
    std::int64_t segment = 0;
    double widths = 0;
    for (VUKTabViewItem &item : m_items) {
        if (item.isVisible()) {
            item.setVisibleSegmentIndex(segment++);
            widths += item.width();
        } else {
            item.setVisibleSegmentIndex(-1);
        }
    }
    m_numberOfVisibleTabs = segment;
    const double gaps = segment > 1 ? double(segment - 1) : 0;
    m_tabsWidth = std::ceil(m_tabSlashWidth / 2) + widths + gaps;
    m_host.stripDidChange();
}
