#pragma once

#include "VUKMediaImageView.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>

class QPushButton;
class QSlider;
namespace Ui {
class ImageOptionsDialog;
}

// Brightness and contrast of the page, set with two sliders that change the
// page view at once. Undo goes back to the values of the moment the dialog
// was made, reset to 0. Ends with 1 for OK and 0 for Cancel; on Cancel the
// image pane restores the recorded values.
class VUKImageOptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit VUKImageOptionsDialog(VUKMediaImageView *imageView, QWidget *parent = nullptr);
    ~VUKImageOptionsDialog() override;

    // The view's values when the dialog was made.
    std::int64_t brightness() const { return m_brightness; }
    std::int64_t contrast() const { return m_contrast; }

    QSlider *brightnessSlider() const;
    QSlider *contrastSlider() const;
    QPushButton *undoButton() const;
    QPushButton *resetButton() const;

    void brightnessChanged(int value);
    void contrastChanged(int value);
    void undo();
    void reset();
    void okButtonPressed();
    void cancelButtonPressed();

private:
    void updateSliders();
    void validateButtons();

    std::unique_ptr<Ui::ImageOptionsDialog> m_ui;
    QPointer<VUKMediaImageView> m_imageView;
    std::int64_t m_brightness;
    std::int64_t m_contrast;
    bool m_updating = false;
};
