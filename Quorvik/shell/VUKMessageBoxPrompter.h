#pragma once

#include "VUKPrompts.h"

// The program's prompts: a message box on the window, window- or
// application-modal, deleted once answered. The default button is the
// standard OK button and the alternate one the standard Cancel button, each
// with the alert's text, so Return and Escape answer as usual; a third
// button, when asked for, is never the one Escape presses.
class VUKMessageBoxPrompter : public VUKPrompts {
public:
    QObject *beginAlert(QWidget *window, const Alert &alert, QObject *receiver, AlertEnd end) override;
    // The shared validation sheet (VUKValidationInfoController).
    void beginValidationSheet(QWidget *window, QObject *receiver, std::function<void()> end) override;
};
