/*
 * Shows one page of a list in a window of its own, with a pop-up list and a page pane that does
 * the loading and zooming. A choice in the pop-up goes through selectMediaFile() to
 * showImageAtIndex(), which sets the title, the pop-up and the pane together. Pop-up items are
 * numbered one higher than pages, since item 0 is the list's title. The window that was active
 * before is remembered on opening, so that closing can hand the keyboard back.
 */
#include "VUKImageViewer.h"

#include "VUKEnterDataMenu.h"
#include "VUKImageViewerLayout.h"
#include "VUKMediaImageViewController.h"
#include "VUKStringFormat.h"

#include "VUKBundle.h"

#include "ui_ImageViewer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

VUKImageViewer::VUKImageViewer(VUKPrompts &prompts, VUKUserDefaults &defaults, QWidget *parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::ImageViewer>()),
      m_mediaImageViewController(std::make_unique<VUKMediaImageViewController>(prompts, defaults))
{
    m_ui->setupUi(this);
    // A document window the keyer sizes beside the main window: it asks for
    // minimize and maximize, so that it stays a window of its own rather
    // than a dialog of the main window (VUKWindowFitter).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(m_ui->mediaImageViewContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mediaImageViewController->setModeType(VUKMediaImageViewController::ImageViewerMode);
    layout->addWidget(m_mediaImageViewController->view());
    // Taken before a page number is added, as showImageAtIndex() builds each title from this text.
    m_imageWindowTitle = windowTitle() + QStringLiteral(" - ");
    // The size has to be read before layOut() gives the pop-up a new geometry.
    m_popUpMade = m_ui->selectImagePopUpButton->size();
    m_ui->selectImagePopUpButton->raise();
    // activated comes only from the user's choice, so the setCurrentIndex() calls in this class do
    // not load a page a second time.
    connect(m_ui->selectImagePopUpButton, &QComboBox::activated, this, &VUKImageViewer::selectMediaFile);
    m_mediaImageViewController->zoomToFit();
    rebuildPopUp();
    layOut();
    addZoomKeys();
}

void VUKImageViewer::addZoomKeys()
{
    // The main window's View menu holds these keys for the page beside the
    // records; this window is another, which those keys do not reach.
    for (const VUKEnterDataMenu::ZoomCommand &zoom : VUKEnterDataMenu::zoomCommands()) {
        auto *command = new QAction(this);
        command->setShortcuts(zoom.keys);
        // The mode is copied into the handler because the loop variable is gone when the key is
        // pressed. With no page loaded the keys do nothing.
        connect(command, &QAction::triggered, this, [this, mode = zoom.zoomMode] {
            if (!m_mediaImageViewController->mediaURL().isEmpty())
                m_mediaImageViewController->zoomWithMode(mode);
        });
        addAction(command);
    }
}

void VUKImageViewer::layOut()
{
    QComboBox *popUp = m_ui->selectImagePopUpButton;
    // The pop-up's original size and its present size hint both go in, so the layout can take
    // account of longer entries.
    const VUKImageViewerLayout::Frames frames = VUKImageViewerLayout::frames(size(), m_popUpMade, popUp->sizeHint());
    m_ui->mediaImageViewContainer->setGeometry(frames.pane);
    popUp->setGeometry(frames.popUp);
    m_mediaImageViewController->setToolViewLeadingOffset(frames.toolStripLeadingOffset);
}

void VUKImageViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void VUKImageViewer::showAndActivate()
{
    // This must be read before activateWindow() makes the viewer the active window. If the viewer
    // is already active, the window remembered earlier is kept.
    QWidget *from = QApplication::activeWindow();
    if (from && from != this)
        m_openedFrom = from;
    show();
    raise();
    activateWindow();
    m_ui->selectImagePopUpButton->setFocus(Qt::OtherFocusReason);
}

void VUKImageViewer::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier is passed on like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VUKImageViewer::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The keyboard goes back where it was before the viewer came up.
    if (m_openedFrom && m_openedFrom->isVisible() && isActiveWindow())
        m_openedFrom->activateWindow();
    // Forgotten after each close, so a later opening cannot return the keyboard to a window from
    // an earlier one.
    m_openedFrom = nullptr;
}

VUKImageViewer::~VUKImageViewer() = default;

QComboBox *VUKImageViewer::selectImagePopUpButton() const
{
    return m_ui->selectImagePopUpButton;
}

QString VUKImageViewer::documentNumberText(std::int64_t number, std::int64_t count)
{
    // The page number, counted from 1, is passed before the total, so the third of twelve pages
    // gives 3 and 12.
    const QString format = VUKBundle::text(QStringLiteral("DocumentNo"));
    return VUKStringFormat::format(format, {qlonglong(number), qlonglong(count)});
}

void VUKImageViewer::setImageUrls(const QList<QUrl> &urls)
{
    if (urls == m_imageUrls)
        return;
    m_imageUrls = urls;
    rebuildPopUp();
}

void VUKImageViewer::rebuildPopUp()
{
    QComboBox *popUp = m_ui->selectImagePopUpButton;
    // Entries are removed from the end until only item 0, the title, is left. Three pages then
    // give four items, and the title is selected until a page is shown.
    while (popUp->count() > 1)
        popUp->removeItem(popUp->count() - 1);
    const std::int64_t count = m_imageUrls.size();
    for (std::int64_t page = 1; page <= count; ++page)
        popUp->addItem(documentNumberText(page, count));
    popUp->setCurrentIndex(0);
}

void VUKImageViewer::showImageAtIndex(std::int64_t index)
{
    // Index 2 of five pages gives the number 3 in the title and selects pop-up item 3.
    if (index < 0 || index >= m_imageUrls.size())
        return;
    setWindowTitle(m_imageWindowTitle + documentNumberText(index + 1, m_imageUrls.size()));
    m_ui->selectImagePopUpButton->setCurrentIndex(int(index + 1));
    m_mediaImageViewController->setMediaURL(m_imageUrls[index]);
    // Fitting comes after the new page is set, so that it applies to that page.
    m_mediaImageViewController->zoomToFit();
}

void VUKImageViewer::selectMediaFile(int item)
{
    if (item <= 0)
        return;
    showImageAtIndex(item - 1);
}
