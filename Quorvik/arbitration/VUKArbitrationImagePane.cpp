#include "VUKArbitrationImagePane.h"

#include "VUKImageFocusedViewController.h"
#include "VUKImageGuidesView.h"
#include "VUKImageViewer.h"
#include "VUKMediaImageViewController.h"

#include "VUKSplitViewLimits.h"

#include <QComboBox>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace {

// A split view whose divider keeps to the window's split view limits: at
// least H × 175 / M from either end (H the window's height, M its minimum
// height). The divider is moved back inside them after the user drags it and
// after the split view is resized; the panes' own minimum sizes stay as they
// are, so the limits never make the window grow.
class LimitedSplitter : public QSplitter {
public:
    explicit LimitedSplitter(Qt::Orientation orientation) : QSplitter(orientation)
    {
        connect(this, &QSplitter::splitterMoved, this, &LimitedSplitter::keepToLimits);
    }

    void keepToLimits()
    {
        const QList<int> panes = sizes();
        if (panes.size() != 2)
            return;
        const QWidget *frame = window();
        const int extent = orientation() == Qt::Horizontal ? width() : height();
        const auto limits = VUKSplitViewLimits::limits(frame->height(), frame->minimumHeight(), extent);
        const double lowest = std::ceil(limits.minimum);
        const double highest = std::floor(limits.maximum);
        // No limits, or no room for both: the divider goes where it is put.
        if (lowest <= 0 || lowest > highest)
            return;
        const int position = int(std::clamp(double(panes.at(0)), lowest, highest));
        if (position != panes.at(0))
            setSizes({position, panes.at(0) + panes.at(1) - position});
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        keepToLimits();
    }
};

} // namespace

VUKArbitrationImagePane::VUKArbitrationImagePane(std::int32_t modeType, QObject *parent)
    : QObject(parent),
      m_media(new VUKMediaImageViewController(QUrl(), this)),
      m_highlight(new VUKImageFocusedViewController(this)),
      m_popUp(new QComboBox)
{
    m_media->setImageFocusedViewController(m_highlight);
    m_media->setModeType(modeType);
    m_highlight->setMediaImageView(m_media->mediaView());
    m_popUp->addItem(QString());
    connect(m_popUp, &QComboBox::activated, this, &VUKArbitrationImagePane::openMediaFile);
    connect(m_media->recordHighlightsButton(), &VUKTitledSegmentedControl::activated, this,
        &VUKArbitrationImagePane::placeHighlight);
}

VUKArbitrationImagePane::~VUKArbitrationImagePane()
{
    // A pop-up never placed in a window is still ours.
    if (!m_popUp->parent())
        delete m_popUp;
}

QWidget *VUKArbitrationImagePane::view() const
{
    return m_media->view();
}

QSplitter *VUKArbitrationImagePane::makeSplitView(QWidget *pageSide, QWidget *rest)
{
    auto *split = new LimitedSplitter(Qt::Horizontal);
    view()->setMinimumWidth(240);
    split->addWidget(pageSide);
    split->addWidget(rest);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({500, 600});
    return split;
}

void VUKArbitrationImagePane::setImages(const QList<QUrl> &urls, const QStringList &entries)
{
    VUKImageViewer::imageViewer()->setImageUrls(urls);
    while (m_popUp->count() > 1)
        m_popUp->removeItem(1);
    m_popUp->addItems(entries);
    m_popUp->setCurrentIndex(0);
}

void VUKArbitrationImagePane::showImage(const QUrl &url)
{
    m_media->setMediaURL(url);
}

void VUKArbitrationImagePane::hide()
{
    VUKImageViewer::imageViewer()->close();
    m_media->guidesView()->setGuidesMode(false);
}

void VUKArbitrationImagePane::openMediaFile(int entry)
{
    m_popUp->setCurrentIndex(0);
    if (entry <= 0)
        return;
    VUKImageViewer *viewer = VUKImageViewer::imageViewer();
    viewer->showImageAtIndex(entry - 1);
    viewer->show();
    viewer->raise();
}

void VUKArbitrationImagePane::showFocusRects(const QRectF &rectA, const QRectF &rectB)
{
    m_rectA = rectA;
    m_rectB = rectB;
    m_highlight->setHighLightEnabled(true);
    placeHighlight();
}

void VUKArbitrationImagePane::placeHighlight()
{
    switch (m_media->recordHighlightsType()) {
    case 1: m_highlight->setHighLightRect(m_rectA); break;
    case 2: m_highlight->setHighLightRect(m_rectB); break;
    default: break;
    }
}
