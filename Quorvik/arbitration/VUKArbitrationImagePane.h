#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QUrl>

#include <cstdint>

class QComboBox;
class QSplitter;
class QWidget;
class VUKImageFocusedViewController;
class VUKImageViewer;
class VUKMediaImageViewController;
class VUKPrompts;
class VUKUserDefaults;

// The page image of an arbitration mode: the workspace's image pane with its
// field highlight, the image pop-up that opens any image of the set in the
// image viewer window, and the highlight of keyer A's or keyer B's rectangle
// of the selected field, as the pane's record highlight buttons choose.
class VUKArbitrationImagePane : public QObject {
    Q_OBJECT

public:
    // `modeType`: the image pane's mode (VUKMediaImageViewController::ModeType);
    // `viewer`: the separate window of the set's pages (lent; none: the
    // pop-up opens nothing); `prompts` (lent): the pane's notices; `defaults`
    // (lent): the pane's preferences.
    VUKArbitrationImagePane(std::int32_t modeType, VUKImageViewer *viewer, VUKPrompts &prompts,
        VUKUserDefaults &defaults, QObject *parent = nullptr);
    ~VUKArbitrationImagePane() override;

    VUKMediaImageViewController *media() const { return m_media; }
    VUKImageFocusedViewController *highlight() const { return m_highlight; }
    QWidget *view() const;
    // Its first entry is a title and opens nothing.
    QComboBox *imagePopUp() const { return m_popUp; }

    // The mode's split view: `pageSide` (holding view()) beside `rest`,
    // sharing the width; the page never narrower than a thumbnail. The
    // divider keeps to the window's split view limits (VUKSplitView).
    QSplitter *makeSplitView(QWidget *pageSide, QWidget *rest);

    // The set's images: the image viewer's list and the pop-up's entries.
    void setImages(const QList<QUrl> &urls, const QStringList &entries);
    void showImage(const QUrl &url);
    // The mode is left: the image viewer closes and the guides go off.
    void hide();
    // A pop-up entry after the first shows that image in the image viewer.
    void openMediaFile(int entry);
    // Keyer A's and keyer B's rectangles (image coordinates) of the selected
    // field: the highlight goes on and shows the one the record highlight
    // buttons choose; with neither chosen it stays where it is.
    void showFocusRects(const QRectF &rectA, const QRectF &rectB);

private:
    void placeHighlight();

    VUKImageViewer *m_viewer;
    VUKMediaImageViewController *m_media;
    VUKImageFocusedViewController *m_highlight;
    QComboBox *m_popUp;
    QRectF m_rectA;
    QRectF m_rectB;
};
