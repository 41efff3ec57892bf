#pragma once

#include "VUKImageFocusedView.h"
#include "VUKImageFocusedViewDelegete.h"
#include "VUKMediaImageView.h"

#include "VUKNotificationCenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QAction;
class VUKImageFocusedSection;
class VUKUserDefaults;

// The field highlight on the page: keeps the highlighted rectangle in image
// coordinates, places VUKImageFocusedView over the page view, turned with the
// page, and scrolls the page so the rectangle shows at the visible area's
// lower left corner. Moves of the highlight (dragging it, its arrow actions,
// moving every rectangle of the section) go to the current section, which
// stores them; on a turned page they follow the screen's directions.
//
// While the highlight is on, a change of the highlight colour preference
// recolours it; switching it on reads the colour afresh.
class VUKImageFocusedViewController : public QObject, public VUKImageFocusedViewDelegete {
    Q_OBJECT

public:
    // `defaults` (lent): where the highlight colour is kept.
    explicit VUKImageFocusedViewController(VUKUserDefaults &defaults, QObject *parent = nullptr);
    ~VUKImageFocusedViewController() override;

    VUKImageFocusedView *view() const { return m_view; }

    VUKMediaImageView *mediaImageView() const { return m_mediaImageView; }
    // The highlight view becomes a child of the page view.
    void setMediaImageView(VUKMediaImageView *view);
    VUKImageFocusedSection *sectionController() const { return m_sectionController; }
    void setSectionController(VUKImageFocusedSection *section) { m_sectionController = section; }

    QRectF highLightRect() const { return m_highLightRect; }
    // Stores the rectangle (image coordinates) and places the highlight.
    void setHighLightRect(const QRectF &rect);
    bool isHighLightEnabled() const { return m_highLightEnabled; }
    void setHighLightEnabled(bool enabled);
    // Places the highlight for the current state (a zero frame while off) and
    // scrolls the page to it.
    void setCurrentFocusRectangle();

    // The actions, enabled only while the highlight is on: move the highlight
    // (and the field's stored rectangle), move every rectangle of the section,
    // and move the highlight to the next column's place.
    QAction *adjustImageHightLightUpAction() const { return m_actions[0]; }
    QAction *adjustImageHightLightDownAction() const { return m_actions[1]; }
    QAction *adjustImageHightLightLeftAction() const { return m_actions[2]; }
    QAction *adjustImageHightLightRightAction() const { return m_actions[3]; }
    QAction *adjustAllUpAction() const { return m_actions[4]; }
    QAction *adjustAllDownAction() const { return m_actions[5]; }
    QAction *adjustAllLeftAction() const { return m_actions[6]; }
    QAction *adjustAllRightAction() const { return m_actions[7]; }
    QAction *adjustToNextColumnAction() const { return m_actions[8]; }
    QList<QAction *> actions() const { return m_actions; }

    void adjustImageHightLightUp();
    void adjustImageHightLightDown();
    void adjustImageHightLightLeft();
    void adjustImageHightLightRight();
    void adjustAllUp();
    void adjustAllDown();
    void adjustAllLeft();
    void adjustAllRight();
    void adjustToNextColumn();

    // The arrow step in image units at the page's current scale.
    double arrowStep() const;

    void focucedViewDidFinishedMove(const QPointF &origin) override;

private:
    QPointF screenStep(const QPointF &step) const;
    void adjustHighlightForPoint(const QPointF &offset);
    void adjustAllEntriesRectangles(const QPointF &offset);
    void placeFrame(bool scroll);
    void makeActions();

    VUKUserDefaults &m_defaults;
    QPointer<VUKImageFocusedView> m_view;
    QPointer<VUKMediaImageView> m_mediaImageView;
    VUKImageFocusedSection *m_sectionController = nullptr;
    QRectF m_highLightRect;
    bool m_highLightEnabled = false;
    QList<QAction *> m_actions;
    VUKObserverToken m_preferenceObservation;
};
