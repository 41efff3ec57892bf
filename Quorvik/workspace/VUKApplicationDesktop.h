#pragma once

#include "VUKDataSectionCommands.h"

// The application's clipboard and handwriting palette, as the keying grids'
// commands reach them (the data-entry sections, the arbitrator's grid).
class VUKApplicationDesktop : public VUKDataSectionDesktop {
public:
    bool clipboardHasText() const override;
    QString clipboardText() const override;
    void setClipboardText(const QString &text) override;
    void showHandwritingPalette() override;
};
