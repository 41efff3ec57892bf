#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class VUKMediaImageViewController;
class VUKPrompts;
class VUKUserDefaults;
namespace Ui {
class ImageViewer;
}

// The separate window that shows any page of the open set, chosen from a
// pop-up list: a window of its own that the keyer can minimize and maximize.
// The page fills the window at any size (VUKImageViewerLayout), and a page
// at a fitting zoom is fitted again as the window changes size. The pop-up
// shows the page shown and has the keyboard when the viewer comes up (the
// arrows choose another page); Escape closes the viewer and gives the
// keyboard back to the window it was opened from. The page's zoom keys
// (VUKEnterDataMenu::zoomCommands(): Ctrl++ or Ctrl+=, Ctrl+-, Ctrl+0,
// Ctrl+1) zoom the viewer's page as they zoom the page in the main window.
// The program makes one, lends it to the keying modes and closes it with the
// main window.
class VUKImageViewer : public QWidget {
    Q_OBJECT

public:
    // `prompts` (lent): where the page pane's notices are shown; `defaults`
    // (lent): the page pane's preferences.
    VUKImageViewer(VUKPrompts &prompts, VUKUserDefaults &defaults, QWidget *parent = nullptr);
    ~VUKImageViewer() override;

    QList<QUrl> imageUrls() const { return m_imageUrls; }
    // The same list does nothing; another rebuilds the pop-up list.
    void setImageUrls(const QList<QUrl> &urls);

    // Shows page `index` (0-based) and titles the window with its number; an
    // index outside the list does nothing.
    void showImageAtIndex(std::int64_t index);
    // Brings the viewer up in front with the keyboard on its pop-up.
    void showAndActivate();

    VUKMediaImageViewController *mediaImageViewController() const { return m_mediaImageViewController.get(); }
    QComboBox *selectImagePopUpButton() const;
    // The title of the window without a page: the interface description's
    // title followed by " - ".
    QString imageWindowTitle() const { return m_imageWindowTitle; }

    // From the pop-up: item 0 is its title, item k shows page k - 1.
    void selectMediaFile(int item);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    void rebuildPopUp();
    void addZoomKeys();
    static QString documentNumberText(std::int64_t number, std::int64_t count);

    std::unique_ptr<Ui::ImageViewer> m_ui;
    std::unique_ptr<VUKMediaImageViewController> m_mediaImageViewController;
    QList<QUrl> m_imageUrls;
    QString m_imageWindowTitle;
    QSize m_popUpMade; // the pop-up's size in the interface description
    QPointer<QWidget> m_openedFrom; // the window that had the keyboard when the viewer came up
};
