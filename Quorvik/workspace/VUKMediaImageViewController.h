#pragma once

#include "VUKImageFocusedViewController.h"
#include "VUKImageGuidesView.h"
#include "VUKImageOptionsDialog.h"
#include "VUKMediaImageView.h"
#include "VUKRotateImageDialog.h"
#include "VUKViewController.h"

#include "VUKMenuContainedButton.h"
#include "VUKPrompts.h"
#include "VUKTitledSegmentedControl.h"

#include <QAction>
#include <QComboBox>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <QUrl>

#include <cstdint>

// The image pane of every keying mode: the page view inside its scroll area
// inside the guides overlay, and a tool strip with the zoom box, zoom and
// rotate buttons and the buttons of the pane's mode (high contrast, image
// options, guides; in the arbitration modes the record highlights that pick
// keyer A's or keyer B's rectangle of the field). It carries out zoom, rotation, panning, high contrast and
// brightness and contrast, and switches between guides and the field highlight.
class VUKMediaImageViewController : public VUKViewController {
    Q_OBJECT

public:
    // Which mode uses the pane.
    enum ModeType : std::int32_t {
        NoMode = 0,
        EnterDataMode = 1,
        SetFormTypeMode = 2,
        ArbitrateRecordsMode = 3,
        MatchRecordsMode = 4,
        ImageViewerMode = 5,
    };

    // `prompts` (lent): where the zoom and guides notices are shown;
    // `defaults` (lent): whether the guides' notice was silenced.
    VUKMediaImageViewController(
        VUKPrompts &prompts, VUKUserDefaults &defaults, const QUrl &mediaURL = {}, QObject *parent = nullptr);
    ~VUKMediaImageViewController() override;

    // Given before the view is first loaded (not owned).
    VUKImageFocusedViewController *imageFocusedViewController() const { return m_imageFocusedViewController; }
    void setImageFocusedViewController(VUKImageFocusedViewController *controller);

    std::int32_t modeType() const { return m_modeType; }
    // A changed mode rebuilds the tool strip.
    void setModeType(std::int32_t modeType);

    QUrl mediaURL() const { return m_mediaURL; }
    // A different page resets brightness, contrast and rotation; the tool strip
    // is rebuilt and the zoom box updated in every case.
    void setMediaURL(const QUrl &url);

    VUKMediaImageView *mediaView();
    VUKImageGuidesView *guidesView();
    QComboBox *zoomComboBox();
    QWidget *toolsView();
    QMenu *guidesMenu();
    QAction *autoGuideAction();
    QAction *clearAllGuidesAction();
    QToolButton *rotateDialogButton();

    // The mode buttons, made on first use.
    VUKMenuContainedButton *highContrastButton();
    VUKMenuContainedButton *imageOptionsButton();
    VUKMenuContainedButton *guidesButton();
    VUKMenuContainedButton *highlightsButton();
    // Keyer A's and keyer B's segments, A selected at first; placed after the
    // mode buttons in the arbitration modes, enabled in the arbitrate-records
    // mode only.
    VUKTitledSegmentedControl *recordHighlightsButton();
    // The highlights button when it has been made, else none.
    VUKMenuContainedButton *highLightsButton() const { return m_highLightsButton; }

    void setToolViewLeadingOffset(double offset);
    void setToolViewTrailingOffset(double offset);

    void zoomToFit();
    // 0 none, 1 keyer A's records, 2 keyer B's (arbitrate-records mode only).
    std::int32_t recordHighlightsType() const;

    // The dialogs while they are open.
    VUKRotateImageDialog *rotateImageDialog() const { return m_rotateImageDialog; }
    VUKImageOptionsDialog *imageOptionsDialogWindow() const { return m_imageOptionsDialog; }

    // Actions.
    void zoomIn();
    void zoomOut();
    // From the zoom box: an item's mode, or a typed percentage from 1 to 1000.
    void zoomFactorChanged();
    // From a menu item whose tag is a zoom list index.
    void zoomFactorChangedByTag(int tag);
    // From a zoom command's key or menu item: a step in or out
    // (VUKImageGeometry::ZoomIn, ZoomOut) or a mode of the zoom list.
    void zoomWithMode(std::int32_t mode);

    // Shows the page at a zoom kept from earlier (a listed or fitting mode, or
    // TypedZoom at `scale`), without announcing it as the keyer's choice.
    void showZoom(std::int32_t mode, double scale);

Q_SIGNALS:
    // The keyer chose a zoom (box, buttons, menu): the mode and the scale it gave.
    void zoomChosen(std::int32_t mode, double scale);

public:
    void rotateCW();
    void rotateCCW();
    void nudgeCW();
    void nudgeCCW();
    void rotateDialog();
    void imageOptionsDialog();
    void highContrastChanged();
    void highlightsChanged();
    void guidesChanged();
    void clearAllGuides();
    void autoGuide();
    void panUp();
    void panDown();
    void panLeft();
    void panRight();
    void panPageUp();
    void panPageDown();
    void panPageLeft();
    void panPageRight();
    // Enables (and checks) a menu item of the pane; false when it is disabled.
    bool validateMenuItem(QAction *item);

    // The zoom list's keys, in mode order.
    static QStringList zoomListKeys();

protected:
    QWidget *makeView() override;
    void viewDidLoad() override;

private:
    void changeZoomTo(std::int32_t mode);
    void updateCurrentZoom();
    void restoreZoomText();
    void reloadToolbarButtons();
    void placeToolStrip();
    void updateButtons();
    void turnGuidesOn();
    void showGuidesInfo();
    void showZoomRangeAlert();
    void replaceHighlight();
    bool isHighlightOn() const;
    bool showsRecordHighlights() const;
    VUKMenuContainedButton *makeModeButton(const QString &icon, const QString &titleKey, const QString &toolTipKey);
    QList<VUKMenuContainedButton *> modeButtons();
    void applyMediaURL();

    VUKUserDefaults &m_defaults;
    QUrl m_mediaURL;
    std::int32_t m_modeType = NoMode;
    QPointer<VUKImageFocusedViewController> m_imageFocusedViewController;
    VUKPrompts &m_prompts;
    double m_toolViewLeadingOffset = 0;
    double m_toolViewTrailingOffset = 0;

    QPointer<VUKMediaImageView> m_mediaView;
    QPointer<VUKImageGuidesView> m_guidesView;
    QPointer<QComboBox> m_zoomComboBox;
    QPointer<QWidget> m_toolsView;
    QPointer<QToolButton> m_zoomInButton;
    QPointer<QToolButton> m_zoomOutButton;
    QPointer<QToolButton> m_rotateCWButton;
    QPointer<QToolButton> m_rotateCCWButton;
    QPointer<QToolButton> m_rotateDialogButton;
    QPointer<QMenu> m_guidesMenu;
    QPointer<QAction> m_autoGuideAction;
    QPointer<QAction> m_clearAllGuidesAction;
    QStringList m_zoomList;

    QPointer<VUKMenuContainedButton> m_contrastButton;
    QPointer<VUKMenuContainedButton> m_imageOptionsDialogButton;
    QPointer<VUKMenuContainedButton> m_highLightsButton;
    QPointer<VUKMenuContainedButton> m_guidesButton;
    QPointer<VUKTitledSegmentedControl> m_recordHighlightsButton;

    QPointer<VUKRotateImageDialog> m_rotateImageDialog;
    QPointer<VUKImageOptionsDialog> m_imageOptionsDialog;
};
