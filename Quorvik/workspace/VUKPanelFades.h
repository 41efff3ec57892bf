#pragma once

class QWidget;

// Short fades of the enter-data mode's panels. Each call leaves the panel in
// its final state for the program at once (shown, or hidden); only what the
// keyer sees follows over `milliseconds`:
//  - fadeIn shows the panel, its opacity going from 0 to 1;
//  - growIn shows the panel, its width growing from 0 to `width` as its opacity goes to 1;
//  - fadeOut hides the panel and fades a picture of it out where it was.
// A new fade of a panel ends the one running on it.
namespace VUKPanelFades {

constexpr int Duration = 200; // milliseconds

void fadeIn(QWidget *panel, int milliseconds = Duration);
void growIn(QWidget *panel, int width, int milliseconds = Duration);
void fadeOut(QWidget *panel, int milliseconds = Duration);

} // namespace VUKPanelFades
