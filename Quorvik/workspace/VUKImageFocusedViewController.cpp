/*
 * Keeps the highlighted rectangle in image coordinates and derives everything on the screen from
 * it. placeFrame() turns it into an outline on the page view at the current scale and angle, and
 * is run again when the page view changes size or turns. Arrow actions and drags go the other way:
 * they become an offset in image units that shifts the rectangle and is passed to the current
 * section. The page view and the section are set from outside, and either may be absent.
 */
#include "VUKImageFocusedViewController.h"

#include "VUKAsyncWork.h"
#include "VUKImageFocusedSection.h"
#include "VUKImageFocusedView.h"
#include "VUKImageGeometry.h"
#include "VUKMediaImageView.h"

#include "VUKFConstants.h"
#include "VUKUserDefaults.h"

#include <QAction>
#include <QMetaObject>

// The view starts without a parent; setMediaImageView() makes it a child of the page view, which
// then deletes it if it goes first. That is why m_view is a QPointer and the destructor checks it.
VUKImageFocusedViewController::VUKImageFocusedViewController(VUKUserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_view(new VUKImageFocusedView(defaults))
{
    m_view->setDelegate(this);
    m_view->setFrame(QRectF());
    makeActions();
}

VUKImageFocusedViewController::~VUKImageFocusedViewController()
{
    setHighLightEnabled(false);
    if (m_view) {
        m_view->setDelegate(nullptr);
        delete m_view.data();
    }
}

void VUKImageFocusedViewController::makeActions()
{
    // The order is fixed: the action getters in the header pick entries by index, 0 to 8.
    const std::pair<const char *, void (VUKImageFocusedViewController::*)()> table[] = {
        {"adjustImageHightLightUp", &VUKImageFocusedViewController::adjustImageHightLightUp},
        {"adjustImageHightLightDown", &VUKImageFocusedViewController::adjustImageHightLightDown},
        {"adjustImageHightLightLeft", &VUKImageFocusedViewController::adjustImageHightLightLeft},
        {"adjustImageHightLightRight", &VUKImageFocusedViewController::adjustImageHightLightRight},
        {"adjustAllUp", &VUKImageFocusedViewController::adjustAllUp},
        {"adjustAllDown", &VUKImageFocusedViewController::adjustAllDown},
        {"adjustAllLeft", &VUKImageFocusedViewController::adjustAllLeft},
        {"adjustAllRight", &VUKImageFocusedViewController::adjustAllRight},
        {"adjustToNextColumn", &VUKImageFocusedViewController::adjustToNextColumn},
    };
    for (const auto &[name, method] : table) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        // Matches the initial m_highLightEnabled of false; setHighLightEnabled(false) would return
        // early and not do it.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, method);
        m_actions.append(action);
    }
}

void VUKImageFocusedViewController::setMediaImageView(VUKMediaImageView *view)
{
    // Otherwise the former page view's size and angle signals would go on placing the highlight.
    if (m_mediaImageView)
        disconnect(m_mediaImageView, nullptr, this, nullptr);
    m_mediaImageView = view;
    if (!view)
        return;
    m_view->setParent(view);
    // setParent() hides a widget, so it has to be shown again.
    m_view->show();
    m_view->raise();
    // When the page view's frame changes the highlight keeps its place on the page.
    connect(view, &VUKMediaImageView::frameSizeChanged, this, [this] { placeFrame(false); });
    // A turned page takes the highlight along.
    connect(view, &VUKMediaImageView::rotationAngleChanged, this, [this] { placeFrame(false); });
    placeFrame(false);
}

void VUKImageFocusedViewController::setHighLightRect(const QRectF &rect)
{
    m_highLightRect = rect;
    setCurrentFocusRectangle();
}

void VUKImageFocusedViewController::setHighLightEnabled(bool enabled)
{
    // Repeated calls do nothing, so the colour observation is set up and dropped only on a real
    // change.
    if (enabled == m_highLightEnabled)
        return;
    // Set before the rest, because placeFrame() below reads it to clear the frame. Switching on
    // does not place the highlight; that takes a later placing call, such as setHighLightRect().
    m_highLightEnabled = enabled;
    for (QAction *action : std::as_const(m_actions))
        action->setEnabled(enabled);
    if (enabled) {
        // A colour chosen while the highlight was off is taken now.
        if (m_view)
            m_view->refreshColor();
        VUKUserDefaults *defaults = &m_defaults;
        QPointer<VUKImageFocusedView> view = m_view;
        m_preferenceObservation
            = VUKObserverToken(VUKUserDefaults::DidChangeNotification, defaults, [view](const VUKNotification &note) {
                  const QString key = note.userInfo.value(VUKUserDefaults::KeyKey).toString();
                  // A notification without a key may concern the colour, so it counts as a change;
                  // one that names another key is ignored.
                  if (!view || (!key.isEmpty() && key != kVUKPreferencesHilightColor))
                      return;
                  VUKAsyncWork::later(view, [view] { view->refreshColor(); });
              });
    } else {
        m_preferenceObservation.reset();
        // Off is off at once: no field's place stays drawn on the page.
        placeFrame(false);
    }
}

void VUKImageFocusedViewController::setCurrentFocusRectangle()
{
    placeFrame(true);
}

// `scroll` is true when the field or its rectangle was set or moved, and false when the page view
// was resized or turned, so that those do not shift the visible part of the page.
void VUKImageFocusedViewController::placeFrame(bool scroll)
{
    if (!m_view)
        return;
    // A field without a place on the page (or none) shows nothing and
    // leaves the page where it is.
    if (!m_highLightEnabled || !m_mediaImageView || m_highLightRect.isEmpty()) {
        m_view->setFrame(QRectF());
        return;
    }
    VUKMediaImageView *media = m_mediaImageView;
    const QSizeF frameSize = media->size();
    // The highlight lies over the field as the page is drawn, turned or not.
    const QPolygonF outline = VUKImageGeometry::turnedImageRectToWidget(
        m_highLightRect, frameSize, media->scaleFactor(), media->mediaImageSize(), media->rotationAngle());
    // The scroll target is counted from the bottom, y upwards, so the outline's bounds are
    // flipped; their top left is then the lower left corner on the screen.
    if (scroll)
        media->scrollVisibleOriginTo(VUKImageGeometry::flipped(outline.boundingRect(), frameSize.height()).topLeft());
    m_view->setOutline(outline);
    m_view->raise();
}

// Takes a step in screen directions, y downwards, and returns it as an offset on the page. Without
// a page view the angle counts as 0.
QPointF VUKImageFocusedViewController::screenStep(const QPointF &step) const
{
    // On a turned page the arrows still move the highlight up, down, left or
    // right on the screen.
    return VUKImageGeometry::pageOffsetForScreenOffset(
        step, m_mediaImageView ? m_mediaImageView->rotationAngle() : 0.0);
}

double VUKImageFocusedViewController::arrowStep() const
{
    return VUKImageGeometry::highlightStep(m_mediaImageView ? m_mediaImageView->scaleFactor() : 1.0);
}

// `offset` is in image units. The same offset goes to the highlight and to the section's current
// entry, which keeps the two together.
void VUKImageFocusedViewController::adjustHighlightForPoint(const QPointF &offset)
{
    m_highLightRect.translate(offset);
    setCurrentFocusRectangle();
    if (m_sectionController)
        m_sectionController->moveCurrentFieldEntryByOffset(offset);
}

void VUKImageFocusedViewController::adjustAllEntriesRectangles(const QPointF &offset)
{
    // The highlight is moved separately below by the same offset, so it stays on its field while
    // the entries shift.
    if (m_sectionController)
        m_sectionController->moveAllEntriesByPointOffset(offset);
    m_highLightRect.translate(offset);
    setCurrentFocusRectangle();
}

void VUKImageFocusedViewController::adjustImageHightLightUp()
{
    adjustHighlightForPoint(screenStep(QPointF(0, -arrowStep())));
}

void VUKImageFocusedViewController::adjustImageHightLightDown()
{
    adjustHighlightForPoint(screenStep(QPointF(0, arrowStep())));
}

void VUKImageFocusedViewController::adjustImageHightLightLeft()
{
    adjustHighlightForPoint(screenStep(QPointF(-arrowStep(), 0)));
}

void VUKImageFocusedViewController::adjustImageHightLightRight()
{
    adjustHighlightForPoint(screenStep(QPointF(arrowStep(), 0)));
}

void VUKImageFocusedViewController::adjustAllUp()
{
    adjustAllEntriesRectangles(screenStep(QPointF(0, -arrowStep())));
}

void VUKImageFocusedViewController::adjustAllDown()
{
    adjustAllEntriesRectangles(screenStep(QPointF(0, arrowStep())));
}

void VUKImageFocusedViewController::adjustAllLeft()
{
    adjustAllEntriesRectangles(screenStep(QPointF(-arrowStep(), 0)));
}

void VUKImageFocusedViewController::adjustAllRight()
{
    adjustAllEntriesRectangles(screenStep(QPointF(arrowStep(), 0)));
}

void VUKImageFocusedViewController::adjustToNextColumn()
{
    // The section's offset is used as it comes, without screenStep(), so it has to be in image
    // units along the page's own axes.
    if (m_sectionController)
        adjustHighlightForPoint(m_sectionController->offsetPointForNextColumn());
}

void VUKImageFocusedViewController::focucedViewDidFinishedMove(const QPointF &origin)
{
    if (!m_mediaImageView)
        return;
    VUKMediaImageView *media = m_mediaImageView;
    const QSizeF frameSize = media->size();
    // The view's origin is its bottom-left corner, y upwards. The frame's
    // centre is the field's centre at any angle.
    const QRectF moved = VUKImageGeometry::flipped(QRectF(origin, m_view->frame().size()), frameSize.height());
    // Centres are compared because the frame of a turned field is larger than the field, so their
    // corners do not match.
    const QPointF centre = VUKImageGeometry::widgetPointToImage(
        moved.center(), frameSize, media->scaleFactor(), media->mediaImageSize(), media->rotationAngle());
    // m_highLightRect still holds the place before the drag. If its centre was (120, 110) and the
    // drop maps to (150, 130), the offset is (30, 20); the size stays as it was. The highlight is
    // then placed anew from the shifted rectangle, and the page scrolls to it.
    adjustHighlightForPoint(centre - m_highLightRect.center());
}
