#pragma once

#include <QDialog>
#include <QUrl>

#include <memory>

class QDoubleSpinBox;
class VUKMediaImageView;
namespace Ui {
class RotateImageDialog;
}

// Turns the page by a typed or stepped angle with a preview of the page fitted
// in the dialog. Ends with 1 for OK (after taking the typed angle) and 0 for
// Cancel; the image pane applies angle() on OK.
class VUKRotateImageDialog : public QDialog {
    Q_OBJECT

public:
    VUKRotateImageDialog(const QUrl &mediaURL, double angle, QWidget *parent = nullptr);
    ~VUKRotateImageDialog() override;

    double angle() const { return m_angle; }
    QUrl mediaURL() const { return m_mediaURL; }

    VUKMediaImageView *imageView() const;
    // The angle field; its arrows are the stepper.
    QDoubleSpinBox *rotationAngleField() const;

    void rotateCW();
    void rotateCCW();
    void reset();
    // From the field or its arrows: the angle changes by the shown value less the angle.
    void angleChanged(double value);
    void okButtonPressed();
    void cancelButtonPressed();

private:
    void rotationAngleChangedBy(double delta);
    void updateDisplay();

    std::unique_ptr<Ui::RotateImageDialog> m_ui;
    QUrl m_mediaURL;
    double m_angle;
    bool m_updating = false;
};
