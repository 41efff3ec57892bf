/*
 * Ties the page image, its highlight and a pop-up of the set's images together. setImages hands
 * the viewer its addresses and the pop-up its entries in one call, so a chosen entry maps back to
 * an image by position. showFocusRects stores both keyers' rectangles, and placeHighlight picks
 * between them, then and again when the record highlight buttons are used, so changing keyer needs
 * no new selection.
 */
#include "VUKArbitrationImagePane.h"

#include "VUKArbitrateModeModel.h"

#include "VUKBundle.h"

#include "VUKImageFocusedViewController.h"
#include "VUKImageGuidesView.h"
#include "VUKImageViewer.h"
#include "VUKMediaImageViewController.h"
#include "VUKSplitView.h"

#include <QComboBox>

VUKArbitrationImagePane::VUKArbitrationImagePane(
    std::int32_t modeType, VUKImageViewer *viewer, VUKPrompts &prompts, VUKUserDefaults &defaults, QObject *parent)
    : QObject(parent),
      m_viewer(viewer),
      m_media(new VUKMediaImageViewController(prompts, defaults, QUrl(), this)),
      m_highlight(new VUKImageFocusedViewController(defaults, this)),
      m_popUp(new QComboBox)
{
    m_media->setImageFocusedViewController(m_highlight);
    m_media->setModeType(modeType);
    m_highlight->setMediaImageView(m_media->mediaView());
    // The first item is the pop-up's title; the pages follow it.
    m_popUp->addItem(VUKBundle::text("ImagePopUpTitle"));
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
    auto *split = new VUKSplitView;
    split->setOrientation(Qt::Horizontal);
    view()->setMinimumWidth(240);
    split->addWidget(pageSide);
    split->addWidget(rest);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({500, 600});
    return split;
}

void VUKArbitrationImagePane::setImages(const QList<QUrl> &urls, const QStringList &entries)
{
    // Without a viewer the pop-up is still filled, but openMediaFile then returns early.
    if (m_viewer)
        m_viewer->setImageUrls(urls);
    // Entry 0 is the title added in the constructor, so removal repeats at index 1 until only the
    // title is left.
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
    if (m_viewer)
        m_viewer->close();
    m_media->guidesView()->setGuidesMode(false);
}

void VUKArbitrationImagePane::openMediaFile(int entry)
{
    // The pop-up goes back to its title after every choice. The activated signal comes only from
    // the user, so this call does not re-enter the slot.
    m_popUp->setCurrentIndex(0);
    if (entry <= 0 || !m_viewer)
        return;
    VUKImageViewer *viewer = m_viewer;
    // The title shifts the entries by one: entry 3 opens the image at index 2.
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
    if (const auto rect = VUKArbitrateModeModel::highlightedRect(m_media->recordHighlightsType(), m_rectA, m_rectB))
        m_highlight->setHighLightRect(*rect);
}
