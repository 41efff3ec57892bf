/*
 * Builds the page pane with its tool strip and turns clicks, menu items and typed zoom texts into
 * calls on the image view and the guides over it. The widgets come into being when view() is first
 * called, so methods reach them through getters that load the view. Mode buttons are made on first
 * use; reloadToolbarButtons decides which of them the current mode shows, and placeToolStrip
 * measures and places them. Turning the guides on turns the highlight off and the other way round,
 * and zoom changes made through the controls are announced by zoomChosen.
 */
#include "VUKMediaImageViewController.h"

#include "VUKImageFocusedViewController.h"
#include "VUKImageGeometry.h"
#include "VUKImageGuidesView.h"
#include "VUKImageOptionsDialog.h"
#include "VUKInputControls.h"
#include "VUKMediaImageView.h"
#include "VUKRotateImageDialog.h"
#include "VUKToolStripLayout.h"
#include "VUKView.h"
#include "VUKZoomText.h"

#include "VUKMenuContainedButton.h"
#include "VUKTitledSegmentedControl.h"

#include "VUKBundle.h"
#include "VUKUserDefaults.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Once this preference is true, guidesChanged turns the guides on without showing the notice
// first.
const QString RulersKey = QStringLiteral("Rulers");
constexpr int StripTop = 2;
// The guides view with the page starts at this height below the pane's top edge; the small
// buttons, 26 high from a strip top of 2, end at 28.
constexpr int StripHeight = 30;
constexpr int SmallButtonSide = 26;
constexpr int ZoomBoxWidth = 110;

// A name without a picture in the bundle gives an empty icon, and the button then shows its text
// alone.
QIcon bundleIcon(const QString &name)
{
    const QString path
        = VUKBundle::mainBundle().pathForResource(QStringLiteral("images/") + name, QStringLiteral("png"));
    return path.isNull() ? QIcon() : QIcon(path);
}

// False for a folder, a remote address and an empty URL; the callers then clear the page instead
// of trying to open it.
bool fileExists(const QUrl &url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

// Resizing the pane lays the tool strip and the overlay out again.
class PaneResizeWatcher : public QObject {
public:
    PaneResizeWatcher(QObject *parent, std::function<void()> onResize)
        : QObject(parent), m_onResize(std::move(onResize))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The watched widget already has its new size when this event arrives, so the callback can
        // read it. The event itself goes on to the widget.
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

// Nothing is built or opened here: the URL waits in m_mediaURL until viewDidLoad hands it to the
// image view.
VUKMediaImageViewController::VUKMediaImageViewController(
    VUKPrompts &prompts, VUKUserDefaults &defaults, const QUrl &mediaURL, QObject *parent)
    : VUKViewController(parent), m_defaults(defaults), m_mediaURL(mediaURL), m_prompts(prompts)
{
}

VUKMediaImageViewController::~VUKMediaImageViewController()
{
    // An empty URL makes the image view call off a decoding that is still running. The view may
    // have gone before the controller, hence the check.
    if (m_mediaView)
        m_mediaView->setMediaFileURL(QUrl());
    // The dialogs are children of the window, not of this controller, so they would outlive it
    // together with the connections that serve it.
    delete m_rotateImageDialog.data();
    delete m_imageOptionsDialog.data();
}

// The position in this list is the zoom mode itself: zoomFactorChanged passes the index it finds
// straight to setZoomMode, so the fourth entry, 25 percent, is mode 3. A new entry in the middle
// would shift every mode after it.
QStringList VUKMediaImageViewController::zoomListKeys()
{
    return {QStringLiteral("ZoomModeFitImage"), QStringLiteral("ZoomModeFitWidth"), QStringLiteral("ZoomModeFitHeight"),
        QStringLiteral("ZoomMode25Percent"), QStringLiteral("ZoomMode50Percent"), QStringLiteral("ZoomMode75Percent"),
        QStringLiteral("ZoomMode100Percent"), QStringLiteral("ZoomMode150Percent"),
        QStringLiteral("ZoomMode200Percent"), QStringLiteral("ZoomMode300Percent"),
        QStringLiteral("ZoomMode400Percent")};
}

void VUKMediaImageViewController::setImageFocusedViewController(VUKImageFocusedViewController *controller)
{
    m_imageFocusedViewController = controller;
}

// Creates the widgets in an order the later steps rely on: the strip before its buttons, and the
// guides view before m_mediaView is taken from it. Files, texts of the zoom list and signals of
// the zoom box follow in viewDidLoad.
QWidget *VUKMediaImageViewController::makeView()
{
    auto *root = new VUKView;
    root->setViewController(this);
    root->setObjectName(QStringLiteral("EditMediaImageView"));
    root->resize(800, 600);

    m_toolsView = new QWidget(root);
    auto smallButton
        = [this](const QString &text, const QString &toolTipKey, void (VUKMediaImageViewController::*action)(), int x) {
              auto *button = new VUKHighLightInButtonCell(m_toolsView);
              button->setText(text);
              button->setToolTip(VUKBundle::text(toolTipKey));
              button->setGeometry(x, 0, SmallButtonSide, SmallButtonSide);
              connect(button, &QToolButton::clicked, this, action);
              return button;
          };
    m_zoomOutButton
        = smallButton(QStringLiteral("−"), QStringLiteral("ZoomOutToolTip"), &VUKMediaImageViewController::zoomOut, 0);
    m_zoomInButton = smallButton(QStringLiteral("+"), QStringLiteral("ZoomInToolTip"),
        &VUKMediaImageViewController::zoomIn, SmallButtonSide + 4);
    m_zoomComboBox = new QComboBox(m_toolsView);
    m_zoomComboBox->setEditable(true);
    // Typed percentages must not become list items, because an item's index is used as its zoom
    // mode.
    m_zoomComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomComboBox->setGeometry(2 * (SmallButtonSide + 4), 0, ZoomBoxWidth, SmallButtonSide);
    // QRect::right() is x + width - 1, hence the + 1. The box runs from 60 for 110 points, so
    // right() is 169 and the next button starts at 174; the two after it start at 204 and 234.
    const int afterZoomBox = m_zoomComboBox->geometry().right() + 1 + 4;
    m_rotateCCWButton = smallButton(
        QStringLiteral("⟲"), QStringLiteral("RotateCCWToolTip"), &VUKMediaImageViewController::rotateCCW, afterZoomBox);
    m_rotateCWButton = smallButton(QStringLiteral("⟳"), QStringLiteral("RotateCWToolTip"),
        &VUKMediaImageViewController::rotateCW, afterZoomBox + SmallButtonSide + 4);
    m_rotateDialogButton = smallButton(QStringLiteral("∠"), QStringLiteral("RotateDialogToolTip"),
        &VUKMediaImageViewController::rotateDialog, afterZoomBox + 2 * (SmallButtonSide + 4));

    m_guidesMenu = new QMenu(root);
    m_autoGuideAction = m_guidesMenu->addAction(VUKBundle::text(QStringLiteral("AutoGuideMenuItem")));
    m_autoGuideAction->setCheckable(true);
    connect(m_autoGuideAction, &QAction::triggered, this, &VUKMediaImageViewController::autoGuide);
    m_clearAllGuidesAction = m_guidesMenu->addAction(VUKBundle::text(QStringLiteral("ClearAllGuidesMenuItem")));
    connect(m_clearAllGuidesAction, &QAction::triggered, this, &VUKMediaImageViewController::clearAllGuides);
    // Check mark and enabled state are worked out just before the menu opens, so changes to the
    // guides need not update the menu.
    connect(m_guidesMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction *item : m_guidesMenu->actions())
            validateMenuItem(item);
    });

    m_guidesView = new VUKImageGuidesView(root);
    m_guidesView->setImageView(new VUKMediaImageView);
    m_mediaView = m_guidesView->imageView();

    // The watcher belongs to the root and goes with it. placeToolStrip checks for itself whether
    // the view is loaded, so a resize that comes too early does nothing.
    root->installEventFilter(new PaneResizeWatcher(root, [this] { placeToolStrip(); }));
    return root;
}

void VUKMediaImageViewController::viewDidLoad()
{
    if (fileExists(m_mediaURL)) {
        m_mediaView->setMediaFileURL(m_mediaURL);
        // A pane opened with a page starts at 50 percent; without a readable file the image view
        // keeps its own default mode.
        m_mediaView->setZoomMode(VUKImageGeometry::Zoom50);
    } else {
        m_mediaView->setMediaFileURL(QUrl());
    }
    // Set after file and zoom, so the guides view is not told of the scale changes made during
    // this set-up.
    m_mediaView->setDelegate(m_guidesView);
    if (m_imageFocusedViewController)
        m_imageFocusedViewController->setMediaImageView(m_mediaView);

    for (const QString &key : zoomListKeys())
        m_zoomList.append(VUKBundle::text(key));
    m_zoomComboBox->addItems(m_zoomList);
    // QComboBox sends activated for choices of the user and not for setCurrentIndex, so the index
    // changes made in this class do not come back as zoom commands. A percentage typed by hand
    // arrives through the Enter key.
    connect(m_zoomComboBox, &QComboBox::activated, this, [this] { zoomFactorChanged(); });
    connect(m_zoomComboBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { zoomFactorChanged(); });
    updateCurrentZoom();
    reloadToolbarButtons();
}

// Loads the view on first use; the member is null until then. The same holds for the getters that
// follow, so a method should call a getter once before it uses a member directly.
VUKMediaImageView *VUKMediaImageViewController::mediaView()
{
    view();
    return m_mediaView;
}

VUKImageGuidesView *VUKMediaImageViewController::guidesView()
{
    view();
    return m_guidesView;
}

QComboBox *VUKMediaImageViewController::zoomComboBox()
{
    view();
    return m_zoomComboBox;
}

QWidget *VUKMediaImageViewController::toolsView()
{
    view();
    return m_toolsView;
}

QMenu *VUKMediaImageViewController::guidesMenu()
{
    view();
    return m_guidesMenu;
}

QAction *VUKMediaImageViewController::autoGuideAction()
{
    view();
    return m_autoGuideAction;
}

QAction *VUKMediaImageViewController::clearAllGuidesAction()
{
    view();
    return m_clearAllGuidesAction;
}

QToolButton *VUKMediaImageViewController::rotateDialogButton()
{
    view();
    return m_rotateDialogButton;
}

// Makes a button for the strip without showing it: it has no size and stays hidden until
// placeToolStrip gives it a frame. The title is taken off and put back from the accessible name
// during layout, so the two must stay the same.
VUKMenuContainedButton *VUKMediaImageViewController::makeModeButton(
    const QString &icon, const QString &titleKey, const QString &toolTipKey)
{
    view();
    auto *button = new VUKMenuContainedButton(m_toolsView);
    button->setIcon(bundleIcon(icon), QSize(16, 16));
    button->setTitle(VUKBundle::text(titleKey));
    // Kept as its name too: a narrow strip shows the icon alone.
    button->setAccessibleName(button->title());
    button->setToolTip(VUKBundle::text(toolTipKey));
    button->setGeometry(0, 0, 0, 0);
    button->hide();
    return button;
}

VUKMenuContainedButton *VUKMediaImageViewController::highContrastButton()
{
    // Made once and kept; modeButtons and highContrastChanged both come through here, and
    // whichever is first creates it.
    if (!m_contrastButton) {
        m_contrastButton = makeModeButton(QStringLiteral("IconHighContrast"),
            QStringLiteral("adaptiveContrastToolStripMenuItem"), QStringLiteral("HighContrastToolTip"));
        connect(m_contrastButton, &VUKMenuContainedButton::clicked, this,
            &VUKMediaImageViewController::highContrastChanged);
    }
    return m_contrastButton;
}

VUKMenuContainedButton *VUKMediaImageViewController::imageOptionsButton()
{
    if (!m_imageOptionsDialogButton) {
        m_imageOptionsDialogButton = makeModeButton(QStringLiteral("IconImageOptions"),
            QStringLiteral("imageOptionsStripButton"), QStringLiteral("ImageOptionsToolTip"));
        connect(m_imageOptionsDialogButton, &VUKMenuContainedButton::clicked, this,
            &VUKMediaImageViewController::imageOptionsDialog);
    }
    return m_imageOptionsDialogButton;
}

VUKMenuContainedButton *VUKMediaImageViewController::highlightsButton()
{
    if (!m_highLightsButton) {
        m_highLightsButton = makeModeButton(
            QStringLiteral("IconHighlights"), QStringLiteral("btnHighlights"), QStringLiteral("HighlightsToolTip"));
        connect(m_highLightsButton, &VUKMenuContainedButton::clicked, this,
            &VUKMediaImageViewController::highlightsChanged);
    }
    return m_highLightsButton;
}

VUKMenuContainedButton *VUKMediaImageViewController::guidesButton()
{
    if (!m_guidesButton) {
        m_guidesButton = makeModeButton(
            QStringLiteral("IconGuides"), QStringLiteral("btnGuides"), QStringLiteral("GuidesToolTip"));
        // makeModeButton has loaded the view by now, so the menu exists even if this getter was
        // the first call on the controller.
        m_guidesButton->setMenu(m_guidesMenu);
        m_guidesButton->setAlwaysShowMenu(true);
        connect(m_guidesButton, &VUKMenuContainedButton::clicked, this, &VUKMediaImageViewController::guidesChanged);
    }
    return m_guidesButton;
}

VUKTitledSegmentedControl *VUKMediaImageViewController::recordHighlightsButton()
{
    if (!m_recordHighlightsButton) {
        view();
        m_recordHighlightsButton = new VUKTitledSegmentedControl(m_toolsView);
        m_recordHighlightsButton->setIconSize(QSize(16, 16));
        // The order of the two segments counts: recordHighlightsType turns index 0 (A) into 1 and
        // index 1 (B) into 2.
        m_recordHighlightsButton->addSegmentWithIcon(bundleIcon(QStringLiteral("Icon_Record_Highlights_A_Normal")),
            bundleIcon(QStringLiteral("Icon_Record_Highlights_A_Selected")));
        m_recordHighlightsButton->addSegmentWithIcon(bundleIcon(QStringLiteral("Icon_Record_Highlights_B_Normal")),
            bundleIcon(QStringLiteral("Icon_Record_Highlights_B_Selected")));
        m_recordHighlightsButton->setTitle(VUKBundle::text(QStringLiteral("lblHighlights")));
        m_recordHighlightsButton->setToolTipForSegment(VUKBundle::text(QStringLiteral("HighlightAToolTip")), 0);
        m_recordHighlightsButton->setToolTipForSegment(VUKBundle::text(QStringLiteral("HighlightBToolTip")), 1);
        // Keyer A's rectangle shows until the arbitrator picks B, so the field
        // is marked on the page from the first selection on.
        m_recordHighlightsButton->setSelected(0);
        // The strip shows it in the arbitration modes only (placeToolStrip).
        m_recordHighlightsButton->hide();
    }
    return m_recordHighlightsButton;
}

// The offset can be set before the view exists. It is kept then, without loading the view, and
// used by the first layout.
void VUKMediaImageViewController::setToolViewLeadingOffset(double offset)
{
    m_toolViewLeadingOffset = offset;
    if (isViewLoaded())
        placeToolStrip();
}

void VUKMediaImageViewController::setToolViewTrailingOffset(double offset)
{
    m_toolViewTrailingOffset = offset;
    if (isViewLoaded())
        placeToolStrip();
}

// Before the view is loaded the mode is only stored; viewDidLoad reloads the strip with it.
void VUKMediaImageViewController::setModeType(std::int32_t modeType)
{
    if (modeType == m_modeType)
        return;
    m_modeType = modeType;
    reloadToolbarButtons();
}

void VUKMediaImageViewController::setMediaURL(const QUrl &url)
{
    // Loading first makes viewDidLoad open the previous URL before the comparison below, and gives
    // applyMediaURL an image view to work on.
    view();
    if (url != m_mediaURL) {
        m_mediaURL = url;
        applyMediaURL();
    }
    // Done for an unchanged URL too, so a repeated call still brings buttons and zoom text up to
    // date.
    reloadToolbarButtons();
    updateCurrentZoom();
}

void VUKMediaImageViewController::applyMediaURL()
{
    if (!fileExists(m_mediaURL)) {
        m_mediaView->setMediaFileURL(QUrl());
        return;
    }
    m_mediaView->setMediaFileURL(m_mediaURL);
    // The image view keeps its settings from file to file, so these three are reset by hand for a
    // new page. Zoom and high contrast are meant to carry over and are left alone; a missing file
    // returns above and resets nothing.
    m_mediaView->setBrightness(0);
    m_mediaView->setContrast(0);
    m_mediaView->setRotationAngle(0);
}

// Zoom.

void VUKMediaImageViewController::changeZoomTo(std::int32_t mode)
{
    // The mode goes in first because the lines below read the scale it produces: the zoom text,
    // the highlight's place and the values sent with the signal.
    mediaView()->setZoomMode(mode);
    updateCurrentZoom();
    replaceHighlight();
    Q_EMIT zoomChosen(m_mediaView->zoomMode(), m_mediaView->scaleFactor());
}

// Shows a zoom given by the caller and sends no zoomChosen, unlike changeZoomTo, so a listener
// that calls this does not hear its own change back.
void VUKMediaImageViewController::showZoom(std::int32_t mode, double scale)
{
    if (mode == VUKImageGeometry::TypedZoom)
        mediaView()->setScaleFactor(scale);
    mediaView()->setZoomMode(mode);
    restoreZoomText();
    replaceHighlight();
}

// The highlight is placed on the page at a given scale, so it is set again after a zoom. Without a
// focus controller there is nothing to place.
void VUKMediaImageViewController::replaceHighlight()
{
    if (m_imageFocusedViewController)
        m_imageFocusedViewController->setCurrentFocusRectangle();
}

void VUKMediaImageViewController::zoomIn()
{
    changeZoomTo(VUKImageGeometry::ZoomIn);
}

void VUKMediaImageViewController::zoomOut()
{
    changeZoomTo(VUKImageGeometry::ZoomOut);
}

void VUKMediaImageViewController::zoomToFit()
{
    // Set by hand because updateCurrentZoom leaves the box alone in the fit modes.
    zoomComboBox()->setCurrentIndex(VUKImageGeometry::FitImage);
    mediaView()->setZoomMode(VUKImageGeometry::FitImage);
    replaceHighlight();
    Q_EMIT zoomChosen(m_mediaView->zoomMode(), m_mediaView->scaleFactor());
}

void VUKMediaImageViewController::zoomFactorChanged()
{
    const QString text = zoomComboBox()->currentText();
    // List entries are tried first, so a text that equals one selects that mode; other texts are
    // read as a percentage.
    const int item = m_zoomComboBox->findText(text, Qt::MatchExactly);
    if (item >= 0) {
        changeZoomTo(item);
        return;
    }
    const std::optional<double> percent = VUKZoomText::typedPercent(text);
    if (!percent) {
        showZoomRangeAlert();
        restoreZoomText();
        return;
    }
    // A typed 130 becomes the scale 1.3. It has to be stored before the typed mode is set, because
    // that mode takes the scale it finds.
    m_mediaView->setScaleFactor(*percent / 100.0);
    changeZoomTo(VUKImageGeometry::TypedZoom);
}

void VUKMediaImageViewController::zoomFactorChangedByTag(int tag)
{
    // Tags are list positions, 0 to 10 for the eleven entries; one outside the list is ignored and
    // the zoom stays.
    if (tag < 0 || tag >= zoomComboBox()->count())
        return;
    m_zoomComboBox->setCurrentIndex(tag);
    changeZoomTo(tag);
}

void VUKMediaImageViewController::zoomWithMode(std::int32_t mode)
{
    // The two step modes have no entry in the list and go straight to the view. Other modes must
    // be entries, so the typed mode, 12, is dropped by the range check.
    if (mode == VUKImageGeometry::ZoomIn || mode == VUKImageGeometry::ZoomOut)
        changeZoomTo(mode);
    else
        zoomFactorChangedByTag(mode);
}

void VUKMediaImageViewController::updateCurrentZoom()
{
    const std::int32_t mode = mediaView()->zoomMode();
    // The fit modes show their name, not a percentage; the scale they happen to have must not
    // overwrite it.
    if (mode == VUKImageGeometry::FitImage || mode == VUKImageGeometry::FitWidth || mode == VUKImageGeometry::FitHeight)
        return;
    const QString text = VUKZoomText::textForScale(m_mediaView->scaleFactor());
    const int item = m_zoomComboBox->findText(text, Qt::MatchExactly);
    if (item >= 0)
        m_zoomComboBox->setCurrentIndex(item);
    else
        m_zoomComboBox->setEditText(text);
}

void VUKMediaImageViewController::restoreZoomText()
{
    // The fit modes show their item; the others their scale.
    const std::int32_t mode = m_mediaView->zoomMode();
    // updateCurrentZoom alone would leave a refused text standing in a fit mode, so the item's
    // text is written back here. The range test needs the three fit modes to be numbered in a row,
    // and their numbers to be their list positions.
    if (mode >= VUKImageGeometry::FitImage && mode <= VUKImageGeometry::FitHeight) {
        m_zoomComboBox->setCurrentIndex(mode);
        m_zoomComboBox->setEditText(m_zoomComboBox->itemText(mode));
        return;
    }
    updateCurrentZoom();
}

void VUKMediaImageViewController::showZoomRangeAlert()
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("ZoomPercentRangeAlert");
    alert.icon = VUKPrompts::Icon::Warning;
    alert.windowTitle = VUKBundle::text(QStringLiteral("Warning"));
    alert.text = VUKBundle::text(QStringLiteral("ZoomPercentRangeAlert"));
    m_prompts.beginAlert(view()->window(), alert, this, {});
}

// Rotation.

void VUKMediaImageViewController::rotateCW()
{
    // The object expression is evaluated before the argument, so mediaView() has loaded the view
    // by the time m_mediaView is read. Positive angles turn clockwise, as in QPainter; the image
    // view folds the sum.
    mediaView()->setRotationAngle(m_mediaView->rotationAngle() + 90);
}

void VUKMediaImageViewController::rotateCCW()
{
    mediaView()->setRotationAngle(m_mediaView->rotationAngle() - 90);
}

void VUKMediaImageViewController::nudgeCW()
{
    mediaView()->setRotationAngle(m_mediaView->rotationAngle() + 3);
}

void VUKMediaImageViewController::nudgeCCW()
{
    mediaView()->setRotationAngle(m_mediaView->rotationAngle() - 3);
}

void VUKMediaImageViewController::rotateDialog()
{
    // One dialog at a time: a second request while it is open does nothing.
    if (m_rotateImageDialog)
        return;
    m_rotateImageDialog = new VUKRotateImageDialog(m_mediaURL, mediaView()->rotationAngle(), view()->window());
    m_rotateImageDialog->setWindowModality(Qt::WindowModal);
    connect(m_rotateImageDialog, &QDialog::finished, this, [this](int code) {
        // Code 1 is QDialog's accepted result; any other leaves the page's angle as it was. The
        // image view may be gone when the dialog ends.
        if (code == 1 && m_mediaView)
            m_mediaView->setRotationAngle(m_rotateImageDialog->angle());
        // The dialog is still sending finished at this point, so it must not be deleted on the
        // spot.
        m_rotateImageDialog->deleteLater();
    });
    m_rotateImageDialog->open();
}

// Brightness, contrast and high contrast.

void VUKMediaImageViewController::imageOptionsDialog()
{
    if (m_imageOptionsDialog)
        return;
    m_imageOptionsDialog = new VUKImageOptionsDialog(mediaView(), view()->window());
    m_imageOptionsDialog->setWindowModality(Qt::WindowModal);
    connect(m_imageOptionsDialog, &QDialog::finished, this, [this](int code) {
        // A result of 0 writes the dialog's two values to the page; with any other result the page
        // stays as it is.
        if (code == 0 && m_mediaView) {
            m_mediaView->setBrightness(m_imageOptionsDialog->brightness());
            m_mediaView->setContrast(m_imageOptionsDialog->contrast());
        }
        m_imageOptionsDialog->deleteLater();
        if (m_imageOptionsDialogButton)
            m_imageOptionsDialogButton->simulateMouseExited();
    });
    m_imageOptionsDialog->open();
}

void VUKMediaImageViewController::highContrastChanged()
{
    VUKMediaImageView *media = mediaView();
    media->setHighContrast(!media->isHighContrast());
    // The button takes its state from the image view after the change, so it shows what the page
    // does and not what was clicked.
    highContrastButton()->setSelected(media->isHighContrast());
}

// Guides and highlight.

bool VUKMediaImageViewController::isHighlightOn() const
{
    return m_imageFocusedViewController && m_imageFocusedViewController->isHighLightEnabled();
}

void VUKMediaImageViewController::turnGuidesOn()
{
    guidesView()->setGuidesMode(true);
    // Guides and highlight are not shown together. The highlight is switched off before
    // replaceHighlight, which then works with the new state.
    if (m_imageFocusedViewController)
        m_imageFocusedViewController->setHighLightEnabled(false);
    replaceHighlight();
}

void VUKMediaImageViewController::guidesChanged()
{
    if (guidesView()->isGuidesMode()) {
        m_guidesView->setGuidesMode(false);
    } else if (m_defaults.boolForKey(RulersKey)) {
        turnGuidesOn();
    } else {
        showGuidesInfo();
    }
    // Sets the button from the real state of the guides, so it stays off while the notice waits
    // for an answer. The answer updates the buttons itself.
    updateButtons();
}

void VUKMediaImageViewController::showGuidesInfo()
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("GuidesInfo");
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = VUKBundle::text(QStringLiteral("Information"));
    alert.text = VUKBundle::text(QStringLiteral("Information"));
    alert.informativeText = VUKBundle::text(QStringLiteral("GuidesInfo"));
    alert.suppressionBox = true;
    m_prompts.beginQuestion(view()->window(), alert, this, [this](VUKPrompts::Answer answer, bool suppress) {
        // The box counts whichever answer is given: ticked together with a refusal, the guides
        // stay off now, but the next click turns them on without asking.
        if (suppress) {
            m_defaults.setObject(RulersKey, true);
            m_defaults.synchronize();
        }
        if (answer == VUKPrompts::Answer::Default) {
            turnGuidesOn();
            updateButtons();
        }
    });
}

void VUKMediaImageViewController::highlightsChanged()
{
    if (m_imageFocusedViewController) {
        if (m_imageFocusedViewController->isHighLightEnabled()) {
            m_imageFocusedViewController->setHighLightEnabled(false);
        } else {
            // Switching the highlight on ends the guides mode; switching it off above does not
            // bring the guides back.
            m_imageFocusedViewController->setHighLightEnabled(true);
            guidesView()->setGuidesMode(false);
        }
    }
    replaceHighlight();
    updateButtons();
}

void VUKMediaImageViewController::clearAllGuides()
{
    guidesView()->clearAllGuides();
}

void VUKMediaImageViewController::autoGuide()
{
    guidesView()->setAutoGuide(!m_guidesView->isAutoGuideActive());
    // A checkable action flips its own mark when clicked, so the mark is set again from the guides
    // view, which has the last word.
    if (m_autoGuideAction)
        m_autoGuideAction->setChecked(m_guidesView->isAutoGuideActive());
}

void VUKMediaImageViewController::updateButtons()
{
    // This getter makes the guides button if there is none yet, whereas the highlights button is
    // updated only where it already exists.
    guidesButton()->setSelected(guidesView()->isGuidesMode());
    if (m_highLightsButton)
        m_highLightsButton->setSelected(isHighlightOn());
}

// Sets the item's enabled state and returns the same value. Automatic guides need the guides mode;
// clearing also needs at least one guide. An item that is neither of the two stays enabled.
bool VUKMediaImageViewController::validateMenuItem(QAction *item)
{
    view();
    bool enabled = true;
    if (item == m_autoGuideAction) {
        item->setChecked(m_guidesView->isAutoGuideActive());
        enabled = m_guidesView->isGuidesMode();
    } else if (item == m_clearAllGuidesAction) {
        enabled = m_guidesView->isGuidesMode()
            && (m_guidesView->verticalGuidesCount() > 0 || m_guidesView->horizontalGuidesCount() > 0);
    }
    item->setEnabled(enabled);
    return enabled;
}

// Panning.

void VUKMediaImageViewController::panUp()
{
    // scrollBy counts y upwards, so a positive step moves the visible part towards the top of the
    // page. Horizontally, left is negative.
    mediaView()->scrollBy(QPointF(0, VUKImageGeometry::panStep(m_mediaView->scaleFactor())));
}

void VUKMediaImageViewController::panDown()
{
    mediaView()->scrollBy(QPointF(0, -VUKImageGeometry::panStep(m_mediaView->scaleFactor())));
}

void VUKMediaImageViewController::panLeft()
{
    mediaView()->scrollBy(QPointF(-VUKImageGeometry::panStep(m_mediaView->scaleFactor()), 0));
}

void VUKMediaImageViewController::panRight()
{
    mediaView()->scrollBy(QPointF(VUKImageGeometry::panStep(m_mediaView->scaleFactor()), 0));
}

void VUKMediaImageViewController::panPageUp()
{
    // Page steps depend on the size of the visible part instead of the scale: its height here and
    // below, its width for left and right.
    mediaView()->scrollBy(QPointF(0, VUKImageGeometry::pagePanStep(m_mediaView->visibleRect().height())));
}

void VUKMediaImageViewController::panPageDown()
{
    mediaView()->scrollBy(QPointF(0, -VUKImageGeometry::pagePanStep(m_mediaView->visibleRect().height())));
}

void VUKMediaImageViewController::panPageLeft()
{
    mediaView()->scrollBy(QPointF(-VUKImageGeometry::pagePanStep(m_mediaView->visibleRect().width()), 0));
}

void VUKMediaImageViewController::panPageRight()
{
    mediaView()->scrollBy(QPointF(VUKImageGeometry::pagePanStep(m_mediaView->visibleRect().width()), 0));
}

// The tool strip.

QList<VUKMenuContainedButton *> VUKMediaImageViewController::modeButtons()
{
    // The range test relies on the mode numbers from EnterDataMode to ImageViewerMode following
    // one another. Outside it the strip has no mode buttons, and none are made.
    if (m_modeType < EnterDataMode || m_modeType > ImageViewerMode)
        return {};
    // The order is the order on the strip from left to right; placeToolStrip matches frames to
    // buttons by this index.
    return {highContrastButton(), imageOptionsButton(), guidesButton()};
}

bool VUKMediaImageViewController::showsRecordHighlights() const
{
    return m_modeType == ArbitrateRecordsMode || m_modeType == MatchRecordsMode;
}

std::int32_t VUKMediaImageViewController::recordHighlightsType() const
{
    // In the match mode the control is visible but its segments are disabled, so the answer there
    // is 0, as it is before the control has been made.
    if (m_modeType != ArbitrateRecordsMode || !m_recordHighlightsButton
        || !m_recordHighlightsButton->areSegmentsEnabled())
        return 0;
    switch (m_recordHighlightsButton->selected()) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

// Brings the strip in line with the mode: which tools show, where they stand, how Tab passes
// through them and which buttons are lit. It may be called at any time and does nothing until the
// view is loaded.
void VUKMediaImageViewController::reloadToolbarButtons()
{
    if (!isViewLoaded())
        return;
    const bool viewer = m_modeType == ImageViewerMode;
    m_rotateCWButton->setVisible(!viewer);
    m_rotateCCWButton->setVisible(!viewer);
    m_rotateDialogButton->setVisible(!viewer);
    if (showsRecordHighlights())
        recordHighlightsButton()->setSegmentsEnabled(m_modeType == ArbitrateRecordsMode);
    else if (m_recordHighlightsButton)
        m_recordHighlightsButton->hide();

    // Buttons of other modes leave the strip.
    const QList<VUKMenuContainedButton *> buttons = modeButtons();
    // Reads the members and not the getters, so that a button no mode has asked for is skipped
    // instead of being made just to be hidden.
    for (VUKMenuContainedButton *button : {m_contrastButton.data(), m_imageOptionsDialogButton.data(),
             m_guidesButton.data(), m_highLightsButton.data()}) {
        if (button && !buttons.contains(button))
            button->hide();
    }
    // Has to come before the sort below, which reads the x positions set here.
    placeToolStrip();
    // Tab goes along the strip as it reads, left to right, before the page;
    // a tool made of several stops (the record highlights' segments) keeps
    // their own order within its place.
    QList<QWidget *> tools = m_toolsView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Stable, so that tools with the same x, such as hidden ones without a place, keep their order
    // among the children.
    std::stable_sort(tools.begin(), tools.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    QList<QWidget *> stops;
    for (QWidget *tool : tools) {
        if (tool->focusPolicy() & Qt::TabFocus) {
            stops.append(tool);
            continue;
        }
        for (QWidget *part : tool->findChildren<QWidget *>()) {
            if (part->focusPolicy() & Qt::TabFocus)
                stops.append(part);
        }
    }
    // Links neighbours in pairs: for A, B and C first A to B, then B to C. With fewer than two
    // stops nothing is linked.
    for (qsizetype n = 1; n < stops.size(); ++n)
        QWidget::setTabOrder(stops.at(n - 1), stops.at(n));

    // When a reload finds the highlight on, the highlight wins and both the guides and their
    // automatic mode are switched off.
    if (isHighlightOn()) {
        m_guidesView->setGuidesMode(false);
        m_guidesView->setAutoGuide(false);
    }
    updateButtons();
}

void VUKMediaImageViewController::placeToolStrip()
{
    if (!isViewLoaded() || !m_toolsView)
        return;
    // The mode buttons start after the last small tool that is visible: the zoom box in the
    // viewer, where the rotate buttons are hidden, otherwise the rotate dialog button.
    QWidget *anchor = m_modeType == ImageViewerMode ? static_cast<QWidget *>(m_zoomComboBox.data())
                                                    : static_cast<QWidget *>(m_rotateDialogButton.data());
    const QList<VUKMenuContainedButton *> buttons = modeButtons();
    QList<VUKToolStripLayout::Button> measures;
    for (VUKMenuContainedButton *button : buttons) {
        // Each button is measured twice, without and with its title, so the layout can choose
        // between the two widths. The title is put back from the accessible name, because an
        // earlier narrow layout may have removed it.
        button->setTitle(QString());
        const double untitled = std::ceil(button->contentSize().width());
        button->setTitle(button->accessibleName());
        measures.append({std::ceil(button->contentSize().width()), button->menu() != nullptr, untitled});
    }
    // The record highlights follow the mode buttons in the arbitration modes.
    VUKTitledSegmentedControl *records = showsRecordHighlights() ? recordHighlightsButton() : nullptr;
    if (records)
        measures.append({std::ceil(records->contentSize().width()), false});
    QWidget *root = view();
    const VUKToolStripLayout::Placement placement
        = VUKToolStripLayout::placeButtons(QRectF(anchor->geometry()), measures, root->width());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The choice holds for the whole strip: if the titles do not fit, all mode buttons show
        // their icons alone.
        if (!placement.titled)
            buttons[i]->setTitle(QString());
        // Frames with fractions are widened to whole pixels, so that nothing is cut off at the
        // edges.
        buttons[i]->setGeometry(placement.frames[i].toAlignedRect());
        buttons[i]->show();
    }
    if (records) {
        records->setFrame(placement.frames.last().toAlignedRect());
        records->show();
    }

    const std::optional<QRectF> strip = VUKToolStripLayout::stripFrame(
        QRectF(root->rect()), placement.neededWidth, m_toolViewLeadingOffset, m_toolViewTrailingOffset, StripTop);
    // Without a strip frame the tools stay where they were; the page below is laid out in either
    // case.
    if (strip)
        m_toolsView->setGeometry(strip->toAlignedRect());
    // The page takes what is left under the strip: 570 of a pane 600 high. A pane lower than the
    // strip gives it height 0 and not a negative one.
    m_guidesView->setGeometry(0, StripHeight, root->width(), std::max(0, root->height() - StripHeight));
}
