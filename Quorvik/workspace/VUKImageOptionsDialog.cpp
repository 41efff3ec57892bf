/*
 * Lets two sliders change the page view's brightness and contrast live, with the view itself as
 * the only holder of the current values. A slider move writes to the view and then refreshes the
 * buttons; undo and reset write to the view first and then bring the sliders into line with it.
 * The view is held by a guarded pointer, so each step checks that it still exists.
 */
#include "VUKImageOptionsDialog.h"

#include "VUKMediaImageView.h"

#include "ui_ImageOptionsDialog.h"

VUKImageOptionsDialog::VUKImageOptionsDialog(VUKMediaImageView *imageView, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ImageOptionsDialog>()),
      m_imageView(imageView),
      m_brightness(imageView ? imageView->brightness() : 0),
      m_contrast(imageView ? imageView->contrast() : 0)
{
    m_ui->setupUi(this);
    // Moves made by updateSliders() are filtered out here, so only the user's moves reach the
    // page.
    connect(m_ui->brightnessSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_updating)
            brightnessChanged(value);
    });
    connect(m_ui->contrastSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_updating)
            contrastChanged(value);
    });
    connect(m_ui->undoButton, &QPushButton::clicked, this, &VUKImageOptionsDialog::undo);
    connect(m_ui->resetButton, &QPushButton::clicked, this, &VUKImageOptionsDialog::reset);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &VUKImageOptionsDialog::okButtonPressed);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &VUKImageOptionsDialog::cancelButtonPressed);
    updateSliders();
    validateButtons();
}

// Defined here because the unique_ptr needs the complete Ui type to delete it.
VUKImageOptionsDialog::~VUKImageOptionsDialog() = default;

QSlider *VUKImageOptionsDialog::brightnessSlider() const
{
    return m_ui->brightnessSlider;
}

QSlider *VUKImageOptionsDialog::contrastSlider() const
{
    return m_ui->contrastSlider;
}

QPushButton *VUKImageOptionsDialog::undoButton() const
{
    return m_ui->undoButton;
}

QPushButton *VUKImageOptionsDialog::resetButton() const
{
    return m_ui->resetButton;
}

void VUKImageOptionsDialog::brightnessChanged(int value)
{
    if (m_imageView && value != m_imageView->brightness())
        m_imageView->setBrightness(value);
    validateButtons();
}

void VUKImageOptionsDialog::contrastChanged(int value)
{
    if (m_imageView && value != m_imageView->contrast())
        m_imageView->setContrast(value);
    validateButtons();
}

void VUKImageOptionsDialog::undo()
{
    // The opening values never change, so undo is one jump back, not a step through the moves, and
    // it also takes back a reset.
    if (m_imageView) {
        m_imageView->setBrightness(m_brightness);
        m_imageView->setContrast(m_contrast);
    }
    updateSliders();
    validateButtons();
}

void VUKImageOptionsDialog::reset()
{
    if (m_imageView) {
        m_imageView->setBrightness(0);
        m_imageView->setContrast(0);
    }
    updateSliders();
    validateButtons();
}

void VUKImageOptionsDialog::updateSliders()
{
    if (!m_imageView)
        return;
    // A slider clamps to its range. Without the flag, a view value outside it would come back
    // clamped and be written to the page.
    m_updating = true;
    m_ui->brightnessSlider->setValue(int(m_imageView->brightness()));
    m_ui->contrastSlider->setValue(int(m_imageView->contrast()));
    m_updating = false;
}

void VUKImageOptionsDialog::validateButtons()
{
    const std::int64_t brightness = m_imageView ? m_imageView->brightness() : 0;
    const std::int64_t contrast = m_imageView ? m_imageView->contrast() : 0;
    // Opened at brightness 10 and moved to 30, both buttons are on; moved back to 10, only reset
    // stays on.
    m_ui->resetButton->setEnabled(brightness != 0 || contrast != 0);
    m_ui->undoButton->setEnabled(brightness != m_brightness || contrast != m_contrast);
}

void VUKImageOptionsDialog::okButtonPressed()
{
    // The page already shows the chosen values, so nothing is left to apply.
    done(1);
}

void VUKImageOptionsDialog::cancelButtonPressed()
{
    done(0);
}
