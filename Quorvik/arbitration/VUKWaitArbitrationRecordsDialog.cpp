/*
 * Shows loading progress as a sheet: showSheetForWindow sets the text and begins it, the two
 * setters store their number and redraw through updateBar, and hideDialog ends it. The setters may
 * be called in either order, since the bar is worked out from both numbers each time.
 */
#include "VUKWaitArbitrationRecordsDialog.h"

#include "VUKBundle.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The bar counts in thousandths of the maximum, so that fractional progress
// values still move it.
constexpr int Steps = 1000;
} // namespace

VUKWaitArbitrationRecordsDialog::VUKWaitArbitrationRecordsDialog(QWidget *parent)
    : VUKSheetDialog(parent), m_progress(new QProgressBar(this)), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("WaitOpenArbitrationRecordsView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(m_label);
    layout->addWidget(m_progress);
    m_progress->setRange(0, Steps);
    m_progress->setTextVisible(false);
    m_label->setWordWrap(true);
    setMinimumWidth(360);
}

void VUKWaitArbitrationRecordsDialog::showSheetForWindow(QWidget *window)
{
    m_label->setText(VUKBundle::text("LoadProgress"));
    beginSheetModalForWindow(window);
}

void VUKWaitArbitrationRecordsDialog::setProgressMaximum(double maximum)
{
    m_maximum = maximum;
    updateBar();
}

void VUKWaitArbitrationRecordsDialog::setProgress(double progress)
{
    m_value = progress;
    updateBar();
}

void VUKWaitArbitrationRecordsDialog::updateBar()
{
    // A maximum of zero or less gives an empty bar instead of a division by zero. With maximum 8
    // and value 3 the fraction is 0.375 and the bar stands at 375.
    const double fraction = m_maximum > 0 ? std::clamp(m_value / m_maximum, 0.0, 1.0) : 0.0;
    m_progress->setValue(int(std::lround(fraction * Steps)));
}

void VUKWaitArbitrationRecordsDialog::hideDialog()
{
    endWithCode(1);
}
