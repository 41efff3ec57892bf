#pragma once

class QProgressBar;

// The two states of the application's progress bars: running (moving, no
// value: for work of unknown length) and standing at a value from 0 to 100.
namespace VUKProgressIndicator {

void startAnimation(QProgressBar *bar);
void stopAnimation(QProgressBar *bar, int value = 0);
bool isAnimating(const QProgressBar *bar);

} // namespace VUKProgressIndicator
