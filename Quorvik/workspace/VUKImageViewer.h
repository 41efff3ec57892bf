#pragma once

#include <QList>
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

    VUKMediaImageViewController *mediaImageViewController() const { return m_mediaImageViewController.get(); }
    QComboBox *selectImagePopUpButton() const;
    // The title of the window without a page: the interface description's
    // title followed by " - ".
    QString imageWindowTitle() const { return m_imageWindowTitle; }

    // From the pop-up: item 0 is its title, item k shows page k - 1.
    void selectMediaFile(int item);

private:
    void rebuildPopUp();
    static QString documentNumberText(std::int64_t number, std::int64_t count);

    std::unique_ptr<Ui::ImageViewer> m_ui;
    std::unique_ptr<VUKMediaImageViewController> m_mediaImageViewController;
    QList<QUrl> m_imageUrls;
    QString m_imageWindowTitle;
};
