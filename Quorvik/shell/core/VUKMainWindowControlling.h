#pragma once

#include <cstdint>

class QWidget;

// The main window as every mode reaches it: which mode to show next and
// showing it, moving through the open set's documents, opening a set for
// keying and the arbitrate tab. The application's main window controller
// implements it; the program hands it to each mode it makes (tests give
// their own).
//
// selectNextDocument() asks the selected mode's canNavigateForward() first;
// when that answers true, a set is loaded and the current document is not the
// last, it makes the next document current (index and form type in the
// open-batch state) and tells the mode displayContent(). selectPrevDocument()
// is the same backwards with canNavigateBackvard(). Main thread only.
class VUKMainWindowControlling {
public:
    // The modes, as nextMode() numbers them.
    enum Mode : std::int32_t { ImageSetMode = 0, EnterDataMode = 1, ArbitrateMode = 2, SetFormTypesMode = 3 };

    virtual ~VUKMainWindowControlling();

    virtual std::int32_t nextMode() const = 0;
    virtual void setNextMode(std::int32_t mode) = 0;
    // Shows the mode nextMode() names; an unknown mode or a tab that does not
    // exist changes nothing. Leaving a keying mode saves the open set first.
    virtual void selectNextTab() = 0;
    virtual void selectNextDocument() = 0;
    virtual void selectPrevDocument() = 0;
    // Builds the enter-data tab for the set just opened (keyer type: 0
    // reviewer, 1 keyer, 2 none) and shows it.
    virtual void openBatchForKeyingWithRole(std::int32_t keyerType) = 0;
    virtual void enableArbitrateMode(bool enable) = 0;
    // The main window, for sheets; null before it exists.
    virtual QWidget *mainWindow() const = 0;
};
