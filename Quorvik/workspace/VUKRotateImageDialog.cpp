/*
 * Keeps one angle, m_angle, and brings the field and the preview into line with it. The quarter
 * turns, the reset and the field's changes all become a difference passed to
 * rotationAngleChangedBy, which folds the sum, stores it and calls updateDisplay. As updateDisplay
 * writes to the field that reports changes back, m_updating mutes that report meanwhile.
 */
#include "VUKRotateImageDialog.h"

#include "VUKImageGeometry.h"
#include "VUKMediaImageView.h"

#include "ui_RotateImageDialog.h"

#include <QPushButton>

VUKRotateImageDialog::VUKRotateImageDialog(const QUrl &mediaURL, double angle, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RotateImageDialog>()), m_mediaURL(mediaURL), m_angle(angle)
{
    m_ui->setupUi(this);
    m_ui->imageView->setBackgroundColor(palette().color(QPalette::Window));
    m_ui->imageView->setMediaFileURL(mediaURL);
    connect(m_ui->rotateCWButton, &QToolButton::clicked, this, &VUKRotateImageDialog::rotateCW);
    connect(m_ui->rotateCCWButton, &QToolButton::clicked, this, &VUKRotateImageDialog::rotateCCW);
    connect(m_ui->resetButton, &QPushButton::clicked, this, &VUKRotateImageDialog::reset);
    // Only changes made by the user pass; without the test, setValue in updateDisplay would feed
    // the field's rounded value back into m_angle.
    connect(m_ui->rotationAngleField, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_updating)
            angleChanged(value);
    });
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &VUKRotateImageDialog::okButtonPressed);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &VUKRotateImageDialog::cancelButtonPressed);
    updateDisplay();
}

VUKRotateImageDialog::~VUKRotateImageDialog() = default;

VUKMediaImageView *VUKRotateImageDialog::imageView() const
{
    return m_ui->imageView;
}

QDoubleSpinBox *VUKRotateImageDialog::rotationAngleField() const
{
    return m_ui->rotationAngleField;
}

void VUKRotateImageDialog::updateDisplay()
{
    m_updating = true;
    m_ui->rotationAngleField->setValue(m_angle);
    m_updating = false;
    m_ui->imageView->setRotationAngle(m_angle);
    // Fitted anew after each turn, since a turned page can need another scale to fit.
    m_ui->imageView->setZoomMode(VUKImageGeometry::FitImage);
}

void VUKRotateImageDialog::rotationAngleChangedBy(double delta)
{
    // An unchanged folded angle ends here, without a refresh of the field or the preview.
    const double angle = VUKImageGeometry::foldAngle(m_angle + delta);
    if (angle == m_angle)
        return;
    m_angle = angle;
    updateDisplay();
}

void VUKRotateImageDialog::rotateCW()
{
    rotationAngleChangedBy(90);
}

void VUKRotateImageDialog::rotateCCW()
{
    rotationAngleChangedBy(-90);
}

void VUKRotateImageDialog::reset()
{
    rotationAngleChangedBy(-m_angle);
}

void VUKRotateImageDialog::angleChanged(double value)
{
    // The subtraction cancels out in rotationAngleChangedBy: at 30, a value of 45 gives a
    // difference of 15 and a sum of 45 to fold.
    rotationAngleChangedBy(double(float(value)) - m_angle);
}

void VUKRotateImageDialog::okButtonPressed()
{
    // Take a typed angle that has not been confirmed yet.
    m_updating = true;
    // interpretText can emit valueChanged; with that muted, the typed angle is taken once, by the
    // comparison below.
    m_ui->rotationAngleField->interpretText();
    m_updating = false;
    const double typed = m_ui->rotationAngleField->value();
    if (typed != m_angle)
        rotationAngleChangedBy(typed - m_angle);
    done(1);
}

void VUKRotateImageDialog::cancelButtonPressed()
{
    // m_angle keeps whatever was turned, so the result 0 is what tells the caller to ignore
    // angle().
    done(0);
}
