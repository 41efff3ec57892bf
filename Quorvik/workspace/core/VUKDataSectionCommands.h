#pragma once

#include "VUKDataSectionActions.h"

#include <QString>

#include <functional>

class QWidget;
class VUKDataSection;
class VUKPrompts;

// What a data-entry section's commands need of the desktop: the clipboard
// and the handwriting palette. The widget layer gives the real ones; tests
// give fakes.
class VUKDataSectionDesktop {
public:
    virtual ~VUKDataSectionDesktop() = default;
    virtual bool clipboardHasText() const = 0;
    virtual QString clipboardText() const = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual void showHandwritingPalette() = 0;
};

// Runs the tool buttons' and menu commands' actions on a section: each is
// refused while its rule (VUKDataSectionActions) disables it; adding a
// record at the first record, adding a section with records selected and
// deleting a section ask first through the prompts, and act on the answer;
// a record added is selected in its first field, for the keyer to key it.
// The invalid-field count's click shows the validation notice. Questions go
// on the window `window` names (none, or returning null: a window of their
// own). Main thread only; everything is lent.
class VUKDataSectionCommands {
public:
    using Action = VUKDataSectionActions::Action;

    VUKDataSectionCommands(VUKDataSection &section, VUKPrompts &prompts, VUKDataSectionDesktop &desktop,
        std::function<QWidget *()> window = {});

    VUKDataSectionActions::Situation situation() const;
    bool isButtonEnabled(Action action) const;
    bool isMenuItemEnabled(Action action) const;

    // Runs the action; false when its rule refuses it now.
    bool perform(Action action);
    // The click on the invalid-field count.
    void invalidFieldStatusClicked();

private:
    void addRecord();
    void moveRecord(qint64 by);
    void addSection();
    void deleteSection();
    QWidget *promptWindow() const;

    VUKDataSection &m_section;
    VUKPrompts &m_prompts;
    VUKDataSectionDesktop &m_desktop;
    std::function<QWidget *()> m_window;
};
