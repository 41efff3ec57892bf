#pragma once

#include <cstdint>

// What the enter-data mode asks of the main window: moving to the next or
// previous document of the open set and choosing the mode to show next. The
// application's main window controller implements it; tests give a fake.
//
// selectNextDocument() asks the mode's canNavigateForward() first; when that
// answers true, a set is loaded and the current document is not the last, it
// makes the next document current (index and form type in the open-batch
// state) and tells the mode displayContent(). selectPrevDocument() is the
// same backwards with canNavigateBackvard(). Main thread only.
class VUKEnterDataWindow {
public:
    // The modes, as nextMode numbers them.
    enum Mode : std::int32_t { ImageSetMode = 0, EnterDataMode = 1, ArbitrateMode = 2, SetFormTypesMode = 3 };

    virtual ~VUKEnterDataWindow() = default;

    virtual void selectNextDocument() = 0;
    virtual void selectPrevDocument() = 0;
    virtual void setNextMode(std::int32_t mode) = 0;
    // Shows the mode nextMode names; leaving the enter-data mode saves the
    // open batch file and its statistics first.
    virtual void selectNextTab() = 0;
};
