#pragma once

#include "VUKTabViewItem.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// What a tab view decides, without widgets: the tabs in strip order, which
// one is selected, the segments of the strip and their widths, and the order
// in which views are placed and the delegate is told about a selection. The
// widget (VUKTabView) is the host: it measures titles, moves the tabs' views
// and forwards the delegate calls.
//
// Tabs are found by identifier (TabViewIdentifier::isEqualToIdentifier); an
// index is a position in items(), a segment index a position among the
// visible tabs. An empty placeholder tab (placeholderIdentifier()) keeps the
// strip from being empty: the first real tab added replaces it, and
// removeAllTabs() brings it back. Enabling, disabling and retitling act on the
// tab's own segment, wherever hidden tabs put it. Unknown identifiers, indexes
// past the end and removing the last visible tab are ignored. Main thread only.
class VUKTabViewState {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // Width of `name` drawn in the segments' title font.
        virtual double nameWidth(const QString &name) const = 0;
        // The segments, their labels, widths, enabled states, the selected
        // segment or the strip's width changed: read them again.
        virtual void stripDidChange() { }
        // The tab's view is given the content frame.
        virtual void placeViewOfItem(const VUKTabViewItem &item) { Q_UNUSED(item) }
        virtual void addViewOfItem(const VUKTabViewItem &item) { Q_UNUSED(item) }
        virtual void removeViewOfItem(const VUKTabViewItem &item) { Q_UNUSED(item) }
        virtual void willSelectTabWithIdentifier(const QVariant &identifier) { Q_UNUSED(identifier) }
        virtual void didSelectTabWithIdentifier(const QVariant &identifier) { Q_UNUSED(identifier) }
    };

    // A selection under way: the segment asked for, the tab selected before
    // (none when nothing was) and the tab being selected.
    struct SelectionContext {
        std::int64_t index = -1;
        std::optional<std::uint64_t> selectedTab;
        std::uint64_t newSelectedTab = 0;
    };

    static QString placeholderIdentifier(); // "VUKTabViewDefaultItemIdentifier"
    static constexpr double DefaultMinimalCaptionWidth = 75;

    explicit VUKTabViewState(Host &host);

    const QList<VUKTabViewItem> &items() const { return m_items; }

    void addTabWithName(const QString &name, const QVariant &identifier, QObject *viewController);
    void insertTabWithName(
        const QString &name, const QVariant &identifier, QObject *viewController, std::int64_t index);
    void removeTabWithIdentifier(const QVariant &identifier);
    void removeAllTabs();
    void selectTabWithIdentifier(const QVariant &identifier);
    void showTabWithIdentifier(const QVariant &identifier);
    void hideTabWithIdentifier(const QVariant &identifier);
    void enableTabWithIdentifier(const QVariant &identifier);
    void disableTabWithIdentifier(const QVariant &identifier);
    // The segment width is kept.
    void setTitleForTabWithIdentifier(const QString &title, const QVariant &identifier);

    // The name, or an empty text for an unknown identifier.
    QString tabTitleForIdentifier(const QVariant &identifier) const;
    std::int64_t tabItemIndexWithIdentifier(const QVariant &identifier) const;
    std::int64_t segmentIndexWithIdentifier(const QVariant &identifier) const;
    const VUKTabViewItem *tabItemAtSegmentIndex(std::int64_t segment) const;
    QVariant tabItemIdentifierWithSegmentIndex(std::int64_t segment) const;
    // Of the selected tab; none when nothing is selected.
    QVariant selectedItemIdentifier() const;
    QObject *selectedViewController() const;
    // The number of segments (visible tabs).
    std::int64_t tabCount() const { return m_numberOfVisibleTabs; }

    // Selection by segment, as a click on the strip selects; always true.
    bool selectSubviewAtSegmentIndex(std::int64_t segment);
    // The nearest enabled segment after (1) or before (-1) the selected one;
    // -1 for none. The arrows on the strip stop at its ends; Ctrl+Tab goes
    // round (`wraps`), as the tabs of a dialog do.
    std::int64_t neighbourSegment(int direction, bool wraps) const;
    // Completes a selection that waited for the old view's permission to hide:
    // with true it goes on, with false the strip shows the old tab again.
    void tabCanHide(bool result, const SelectionContext &context);

    std::int64_t selectedTab() const { return m_selectedTab; }
    // The strip's selected segment; -1 for none.
    std::int64_t selectedSegment() const { return m_selectedSegment; }

    // The width of a tab's segment: its name's width + 18, at least the minimal caption width.
    double widthForName(const QString &name) const;
    double minimalCaptionWidth() const { return m_minimalCaptionWidth; }
    void setMinimalCaptionWidth(double width) { m_minimalCaptionWidth = width; }

    // 0 regular (strip 26 high, background drawn), anything else small (stored as 1; 22 high, no background).
    void setControlSize(std::uint64_t controlSize);
    std::uint64_t controlSize() const { return m_controlSize; }
    double tabsHeight() const { return m_tabsHeight; }
    double tabSlashWidth() const { return m_tabSlashWidth; }
    bool isDrawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool draw) { m_drawBackground = draw; }

    // The strip's x inside its scrolling container.
    double tabsOffset() const { return m_tabsOffset; }
    void setTabsOffset(double offset) { m_tabsOffset = offset; }
    // ceil(slash width / 2) + the visible segments' widths + 1 between neighbouring segments.
    double tabsWidth() const { return m_tabsWidth; }
    // The scrolling step that suits the strip: the first tab's width × 1.3; none without tabs.
    std::optional<double> scrollStepForFirstTab() const;

private:
    std::int64_t indexOfSerial(std::uint64_t serial) const;
    void validateTabViewSelector();
    void setSelectedSegment(std::int64_t segment);
    // The strip shows the selected tab's segment.
    void syncSelectedSegment();
    // Removes (or hides) a tab unless it is the last visible one.
    void withdrawTabWithIdentifier(const QVariant &identifier, bool remove);
    void continueSelectingSubviewWithContext(const SelectionContext &context);
    void setEnabledForTabWithIdentifier(const QVariant &identifier, bool enabled);
    bool hasPlaceholder() const;

    Host &m_host;
    QList<VUKTabViewItem> m_items;
    double m_tabsOffset = 0;
    double m_minimalCaptionWidth = DefaultMinimalCaptionWidth;
    std::int64_t m_numberOfVisibleTabs = 0;
    std::int64_t m_selectedTab = -1;
    std::int64_t m_selectedSegment = -1;
    double m_tabsWidth = 0;
    double m_tabsHeight = 26;
    double m_tabSlashWidth = 15;
    std::uint64_t m_controlSize = 0;
    bool m_drawBackground = true;
};
