/*
 * Stores the running state in the bar itself: the range 0 to 0, which Qt shows as a busy
 * indicator, is what isAnimating() tests.
 */
#include "VUKProgressIndicator.h"

#include <QProgressBar>

namespace VUKProgressIndicator {

void startAnimation(QProgressBar *bar)
{
    bar->setRange(0, 0);
}

void stopAnimation(QProgressBar *bar, int value)
{
    bar->setRange(0, 100);
    bar->setValue(value);
}

bool isAnimating(const QProgressBar *bar)
{
    return bar->minimum() == 0 && bar->maximum() == 0;
}

} // namespace VUKProgressIndicator
