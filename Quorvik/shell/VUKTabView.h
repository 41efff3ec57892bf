#pragma once

#include "VUKTabViewState.h"

#include <QWidget>

#include <cstdint>

class VUKTabScrollView;
class VUKTabViewDelegate;
class VUKTabViewSelector;
class VUKViewController;

// The application's tab control: one view at a time below a strip of tabs
// with slanted right edges, scrolled sideways by two arrows when it does not
// fit. Tabs are found by identifier (a text or an object, see
// TabViewIdentifier), never by position; each tab shows the view of its
// controller (lent: the controller keeps its view and deletes it; a view the
// tab view no longer shows is taken out of it). The delegate hears of each
// selection before and after the new view is put in place.
//
// The rules (placeholder tab, what removing, hiding and selecting do, the
// widths) are VUKTabViewState's. The keyboard moves between enabled tabs
// with the left and right arrow keys while the tab view has the focus.
class VUKTabView : public QWidget, private VUKTabViewState::Host {
    Q_OBJECT

public:
    explicit VUKTabView(QWidget *parent = nullptr);
    ~VUKTabView() override;

    static QString defaultItemIdentifier() { return VUKTabViewState::placeholderIdentifier(); }

    void addTabWithName(const QString &name, const QVariant &identifier, VUKViewController *viewController);
    void insertTabWithName(
        const QString &name, const QVariant &identifier, VUKViewController *viewController, std::int64_t index);
    void removeTabWithIdentifier(const QVariant &identifier);
    void removeAllTabs();
    void selectTabWithIdentifier(const QVariant &identifier);
    void showTabWithIdentifier(const QVariant &identifier);
    void hideTabWithIdentifier(const QVariant &identifier);
    void enableTabWithIdentifier(const QVariant &identifier);
    void disableTabWithIdentifier(const QVariant &identifier);
    void setTitleForTabWithIdentifier(const QString &title, const QVariant &identifier);

    QString tabTitleForIdentifier(const QVariant &identifier) const;
    std::int64_t tabItemIndexWithIdentifier(const QVariant &identifier) const;
    std::int64_t segmentIndexWithIdentifier(const QVariant &identifier) const;
    const VUKTabViewItem *tabItemAtSegmentIndex(std::int64_t segment) const;
    QVariant tabItemIdentifierWithSegmentIndex(std::int64_t segment) const;
    QVariant selectedItemIdentifier() const;
    VUKViewController *selectedViewController() const;
    std::int64_t tabCount() const;
    bool selectSubviewAtSegmentIndex(std::int64_t segment);
    // The strip's action: selects the segment clicked and takes the keyboard focus.
    void selectTab(std::int64_t segment);
    // Selects the nearest enabled tab after (1) or before (-1) the selected
    // one: the arrow keys on the strip stop at its ends, Ctrl+Tab in a
    // dialog goes round (`wraps`).
    void selectNeighbour(int direction, bool wraps = false);

    // 0 regular (26 high), 1 small (22 high, no background).
    void setControlSize(std::uint64_t controlSize);
    std::uint64_t controlSize() const { return m_state.controlSize(); }
    // Shown left of the strip; an empty title is ignored.
    void setTabViewTitle(const QString &title);
    QString tabViewTitle() const { return m_title; }
    // The strip's x, while there is no title.
    void setTabViewSelectorOffset(double offset);
    void setScrollControllerHidden(bool hidden);
    bool isScrollControllerHidden() const;

    double minimalCaptionWidth() const { return m_state.minimalCaptionWidth(); }
    void setMinimalCaptionWidth(double width) { m_state.setMinimalCaptionWidth(width); }
    bool isBordered() const { return m_bordered; }
    void setIsBordered(bool bordered) { m_bordered = bordered; }
    bool isWorspaceTabView() const { return m_worspaceTabView; }
    void setIsWorspaceTabView(bool worspace) { m_worspaceTabView = worspace; }
    bool isDrawBackground() const { return m_state.isDrawBackground(); }
    bool isTabViewEnabled() const { return m_enabled; }
    void setTabViewEnabled(bool enabled) { m_enabled = enabled; }
    VUKTabViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VUKTabViewDelegate *delegate) { m_delegate = delegate; }

    VUKTabViewSelector *tabViewSelector() const { return m_selector; }
    VUKTabScrollView *tabViewSelectorScroller() const { return m_scroller; }
    const VUKTabViewState &state() const { return m_state; }
    double tabsHeight() const { return m_state.tabsHeight(); }
    // Where the selected tab's view goes.
    QRect subviewFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // VUKTabViewState::Host
    double nameWidth(const QString &name) const override;
    void stripDidChange() override;
    void placeViewOfItem(const VUKTabViewItem &item) override;
    void addViewOfItem(const VUKTabViewItem &item) override;
    void removeViewOfItem(const VUKTabViewItem &item) override;
    void willSelectTabWithIdentifier(const QVariant &identifier) override;
    void didSelectTabWithIdentifier(const QVariant &identifier) override;

    static QWidget *viewOf(const VUKTabViewItem &item);
    QFont titleFont() const;
    void layoutStrip();

    VUKTabViewState m_state{*this};
    VUKTabScrollView *m_scroller = nullptr;
    VUKTabViewSelector *m_selector = nullptr;
    VUKTabViewDelegate *m_delegate = nullptr;
    QString m_title;
    bool m_bordered = false;
    bool m_worspaceTabView = false;
    bool m_enabled = true;
};
