#pragma once

#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>

class VUKDownloadImagesSetFilter;

// The header of the download dialog's project lists: a section with a filter
// draws a funnel before its title (filled while a value is selected), the
// title to the right of it, and asks for the funnel's room as well as the
// title's; a click on the funnel opens the filter's menu (a double click
// opens it once, as a click does); choosing an entry selects its value in
// the filter. Any other click sorts and drags as a header does. A section
// too narrow for the funnel draws the title alone.
class VUKTableHeader : public QHeaderView {
    Q_OBJECT

public:
    static constexpr int IconX = 5;
    static constexpr int IconSize = 10;

    explicit VUKTableHeader(QWidget *parent = nullptr);

    // The filter of a section (lent; null: none).
    void setFilter(int section, VUKDownloadImagesSetFilter *filter);
    VUKDownloadImagesSetFilter *filter(int section) const { return m_filters.value(section); }
    // Where the section's funnel is, in the header's coordinates.
    QRect iconRect(int section) const;
    // The open filter menu, if any.
    QMenu *filterMenu() const { return m_menu; }
    // Opens the section's filter menu below the funnel.
    void showFilterMenu(int section);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool clickOpensMenu(QMouseEvent *event);
    void paintFunnel(QPainter *painter, const QRectF &icon, bool active) const;

    QHash<int, VUKDownloadImagesSetFilter *> m_filters;
    QPointer<QMenu> m_menu;
};
