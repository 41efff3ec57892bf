/*
 * Carries out section commands, using the rules in VUKDataSectionActions to decide whether and
 * how. perform takes a fresh Situation, refuses a disabled action, and passes the others to the
 * section, the desktop or a private helper. Some helpers first put a question through the prompts
 * and leave the change to a callback, so perform can return before anything has changed. Those
 * callbacks hold a guarded pointer to the section and nothing of this object.
 */
#include "VUKDataSectionCommands.h"

#include "VUKDataSection.h"
#include "VUKEnterDataAlert.h"

#include <QPointer>

using VUKDataSectionActions::Action;

// The section, prompts and desktop are kept as references, so they must outlive this object.
VUKDataSectionCommands::VUKDataSectionCommands(
    VUKDataSection &section, VUKPrompts &prompts, VUKDataSectionDesktop &desktop, std::function<QWidget *()> window)
    : m_section(section), m_prompts(prompts), m_desktop(desktop), m_window(std::move(window))
{
}

QWidget *VUKDataSectionCommands::promptWindow() const
{
    // The window is asked for anew at each prompt, so it may change between prompts. The test is
    // needed because calling an empty std::function throws.
    return m_window ? m_window() : nullptr;
}

VUKDataSectionActions::Situation VUKDataSectionCommands::situation() const
{
    return VUKDataSectionActions::situationOf(m_section, m_desktop.clipboardHasText());
}

bool VUKDataSectionCommands::isButtonEnabled(Action action) const
{
    return VUKDataSectionActions::isButtonEnabled(action, situation());
}

bool VUKDataSectionCommands::isMenuItemEnabled(Action action) const
{
    return VUKDataSectionActions::isMenuItemEnabled(action, situation());
}

bool VUKDataSectionCommands::perform(Action action)
{
    // The helpers below rely on this check for their row limits; moveRecord, for one, does not
    // test its target row.
    if (!isMenuItemEnabled(action))
        return false;
    switch (action) {
    case Action::AcceptField: m_section.toggleOverrideCurrentField(); break;
    case Action::MarkFieldBlank:
    case Action::MarkFieldIllegible:
        m_section.markCurrentField(
            action == Action::MarkFieldBlank ? VUKFieldEntry::MarkedBlank : VUKFieldEntry::MarkedIllegible, false);
        break;
    case Action::MarkRecordBlank:
    case Action::MarkRecordIllegible:
        m_section.markCurrentField(
            action == Action::MarkRecordBlank ? VUKFieldEntry::MarkedBlank : VUKFieldEntry::MarkedIllegible, true);
        break;
    case Action::DuplicateFieldAbove: m_section.copyFieldAbove(); break;
    case Action::AddRecord: addRecord(); break;
    case Action::DeleteRecord: {
        // The cell is read before the deletion, as its row and column are needed again to restore
        // the selection. The row count is read afterwards, so the selected row is limited to the
        // rows that remain.
        const VUKDataSection::Cell cell = m_section.currentCell();
        m_section.deleteDetailRowAtIndex(cell.row);
        // The cell stays selected: now on the following record.
        m_section.selectCell({cell.grid, std::min(cell.row, m_section.rowCount(cell.grid) - 1), cell.column});
        break;
    }
    case Action::MoveRowUp: moveRecord(-1); break;
    case Action::MoveRowDown: moveRecord(1); break;
    case Action::AddSection: addSection(); break;
    case Action::DeleteSection: deleteSection(); break;
    case Action::ShowHandwritingSample: m_desktop.showHandwritingPalette(); break;
    case Action::RevertToOriginalValue: m_section.revertToOriginalValue(); break;
    // cutCurrentField returns the text that goes to the clipboard, so the cut and the copy are one
    // call.
    case Action::Cut: m_desktop.setClipboardText(m_section.cutCurrentField()); break;
    case Action::Copy: m_desktop.setClipboardText(m_section.currentFieldValue()); break;
    case Action::Paste: m_section.pasteIntoCurrentField(m_desktop.clipboardText()); break;
    case Action::ClearField: m_section.clearSelectedFields(); break;
    case Action::ClearRecord: m_section.clearCurrentRecord(); break;
    case Action::GoToNextInvalidField: m_section.goToNextInvalidField(); break;
    case Action::GoToPrevInvalidField: m_section.goToPrevInvalidField(); break;
    case Action::NavigateToNextRow: m_section.navigateToNextRow(); break;
    }
    // True means the action was accepted, not that the section changed: a question may still be
    // open, or a deletion may have been answered with a notice.
    return true;
}

void VUKDataSectionCommands::invalidFieldStatusClicked()
{
    // Does not go through perform, so no enabling rule applies to this click.
    m_prompts.beginValidationSheet(promptWindow(), nullptr, {});
}

void VUKDataSectionCommands::addRecord()
{
    const VUKDataSectionActions::Situation now = situation();
    switch (VUKDataSectionActions::addRecordStep(now)) {
    case VUKDataSectionActions::AddRecordStep::Nothing: return;
    case VUKDataSectionActions::AddRecordStep::InsertBelow:
        // The row comes from the Situation taken before the insertion, so both calls mean the same
        // place: with row 2 selected, the record goes in at row 3 and row 3 is selected.
        m_section.insertDetailRowAtIndex(now.row + 1);
        // The keyer keys the new record next.
        m_section.selectFirstFieldOfRecord(now.row + 1);
        return;
    case VUKDataSectionActions::AddRecordStep::AskAboveOrBelow: break;
    }
    // The answer arrives through a callback, and the section may be destroyed before then;
    // QPointer turns null in that case and the answer is dropped.
    QPointer<VUKDataSection> section(&m_section);
    const VUKEnterDataAlert alert{QStringLiteral("AddRecordAlertTitle"), QStringLiteral("AddRecordAlertMessage"),
        QString(), QStringLiteral("AddRecordAlertAbove"), QStringLiteral("AddRecordAlertBelow")};
    m_prompts.beginQuestion(promptWindow(), alert.prompt(), nullptr, [section](VUKPrompts::Answer answer, bool) {
        // The answer counts only while the records are still the keyer's grid.
        if (section && section->selectedGrid() == VUKDataSection::DetailsGrid) {
            // The question is asked only at row 0, so the target rows are fixed: Default inserts
            // at 0, above the first record, and any other answer at 1, below it.
            const qint64 row = answer == VUKPrompts::Answer::Default ? 0 : 1;
            section->insertDetailRowAtIndex(row);
            section->selectFirstFieldOfRecord(row);
        }
    });
}

void VUKDataSectionCommands::moveRecord(qint64 by)
{
    // The selection follows the moved record. With row 2 and by -1, rows 2 and 1 are exchanged and
    // row 1 is selected in the same column.
    const VUKDataSection::Cell cell = m_section.currentCell();
    m_section.exchangeDetailRows(cell.row, cell.row + by);
    m_section.selectCell({cell.grid, cell.row + by, cell.column});
}

void VUKDataSectionCommands::addSection()
{
    if (VUKDataSectionActions::addSectionStep(m_section) == VUKDataSectionActions::AddSectionStep::AddAtOnce) {
        m_section.addSection(false);
        return;
    }
    QPointer<VUKDataSection> section(&m_section);
    const VUKEnterDataAlert alert{QStringLiteral("DataSectionCopyRows"), QStringLiteral("DataSectionCopyRowsMsg"),
        QString(), QStringLiteral("OKButton"), QStringLiteral("CancelButton")};
    m_prompts.beginQuestion(promptWindow(), alert.prompt(), nullptr, [section](VUKPrompts::Answer answer, bool) {
        // Either answer adds a section; the answer only sets the argument, true for Default and
        // false otherwise, as in the case without a question.
        if (section)
            section->addSection(answer == VUKPrompts::Answer::Default);
    });
}

void VUKDataSectionCommands::deleteSection()
{
    if (VUKDataSectionActions::deleteSectionStep(m_section.sectionIndex())
        == VUKDataSectionActions::DeleteSectionStep::Refuse) {
        const VUKEnterDataAlert refused{QStringLiteral("DeleteSectionAlertTitle"),
            QStringLiteral("DataSectionNoDelSection"), QString(), QStringLiteral("OKButton"), QString()};
        // The refusal is only a notice, so its callback is empty and the section stays untouched.
        m_prompts.beginQuestion(promptWindow(), refused.prompt(), nullptr, {});
        return;
    }
    QPointer<VUKDataSection> section(&m_section);
    const VUKEnterDataAlert alert{QStringLiteral("DeleteSectionAlertTitle"),
        QStringLiteral("DataSectionConfirmDelSection"), QString(), QStringLiteral("OKButton"),
        QStringLiteral("CancelButton")};
    m_prompts.beginQuestion(promptWindow(), alert.prompt(), nullptr, [section](VUKPrompts::Answer answer, bool) {
        // Only the Default answer deletes; any other one leaves the section as it is.
        if (section && answer == VUKPrompts::Answer::Default)
            section->deleteSection();
    });
}
