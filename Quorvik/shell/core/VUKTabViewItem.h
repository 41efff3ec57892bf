#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>

// One tab of a tab view: its identifier (a text or an object, compared by
// TabViewIdentifier), the title shown on its segment, the controller that
// supplies the view shown while it is selected (lent, not owned: the caller
// keeps it alive; a controller that goes away leaves the tab without a view),
// its segment width and its place among the visible segments.
class VUKTabViewItem {
public:
    VUKTabViewItem() = default;
    VUKTabViewItem(const QVariant &identifier, const QString &name, QObject *viewController);

    QVariant identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QObject *viewController() const { return m_viewController; }

    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    // The position of the tab's segment among the visible segments; -1 while hidden.
    std::int64_t visibleSegmentIndex() const { return m_visibleSegmentIndex; }
    void setVisibleSegmentIndex(std::int64_t index) { m_visibleSegmentIndex = index; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Kept with the tab, so that rebuilding the strip keeps a disabled tab disabled.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Stored only; the tab view does not keep it up to date.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    bool isEqualToIdentifier(const QVariant &identifier) const;

    // A number unique among the tabs of the process, by which a selection that
    // is under way finds its tabs again after a delegate changed the list.
    std::uint64_t serial() const { return m_serial; }

private:
    QVariant m_identifier;
    QString m_name;
    QPointer<QObject> m_viewController;
    double m_width = 0;
    std::int64_t m_visibleSegmentIndex = -1;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_selected = false;
    std::uint64_t m_serial = 0;
};
