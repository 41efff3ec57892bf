#pragma once

#include "VUKEnterDataPrompts.h"
#include "VUKMessageBoxPrompter.h"

#include <QPointer>

class QWidget;

// The enter-data prompts as window-modal warnings on a widget's window, put
// through the program's prompts: the alert's keys are looked up in the main
// bundle's strings table; the
// validation notice is the prompts' validation sheet. Each box deletes itself once answered; an answer arriving after
// the widget has gone reaches nobody.
class VUKMessageBoxPrompts : public VUKEnterDataPrompts {
public:
    explicit VUKMessageBoxPrompts(QWidget *window, VUKPrompts &prompts = VUKMessageBoxPrompter::shared());

    void beginAlert(const Alert &alert, AlertEnd end) override;
    void beginValidationRequest(std::function<void()> end) override;

private:
    QPointer<QWidget> m_window;
    VUKPrompts &m_prompts;
};
