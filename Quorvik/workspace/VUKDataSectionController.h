#pragma once

#include "VUKDataSection.h"
#include "VUKDataSectionCommands.h"
#include "VUKGridViewDelegate.h"
#include "VUKModeCommands.h"
#include "VUKNotificationCenter.h"
#include "VUKTableView.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QToolButton;
class QWidget;
class VUKColumnsInfo;
class VUKOnlineServiceLinks;
class VUKPrompts;
class VUKDataSectionGridModel;
class VUKGridView;
class VUKUserDefaults;
class VUKValidator;

// Shows a data-entry section (VUKDataSection) in its two grids, the header
// grid above the records, with the count of invalid fields and the two
// buttons that go to the previous and next invalid field. It only translates:
// Tab, Shift-Tab, Return and Delete from the grids, the end of an edit, the
// keyer's selection and the start of editing go to the section; the cell the
// section moves to is selected in its grid; the offer to accept a value in
// other records is asked on the section's window; a value that cannot be
// stored is told once. Where the keyboard waits before a field is entered
// (a reviewer's page, a grid Tabbed into) the grid shows it, and a command
// enters that field before it acts. Its tool buttons run the section's commands
// (VUKDataSectionCommands) and are enabled by their rules; a click on the
// invalid count shows the validation notice. The record grid's column order
// and widths are stored per project and form type (VUKColumnsInfo) as the
// keyer moves and resizes columns, applied at each reload and put back to
// the configuration's order when the stored layouts are cleared; the grids
// follow the font-size preference live. Main thread only; the section is
// lent.
class VUKDataSectionController : public QObject, public VUKGridViewDelegate, public VUKTableViewDelegate {
    Q_OBJECT
public:
    // `prompts` (lent): the questions and notices, the section's commands'
    // too. `defaults` (lent, required): the grids' preferences.
    VUKDataSectionController(VUKDataSection &section, VUKValidator *validator, VUKPrompts &prompts,
        VUKUserDefaults *defaults, QObject *parent = nullptr);
    ~VUKDataSectionController() override;

    VUKDataSection &section() const { return m_section; }
    // The section's view ("DataSectionView"), owned by the caller once taken
    // into a layout or tab; the grids and controls are its children.
    QWidget *view() const { return m_view; }
    VUKGridView *headerGrid() const { return m_headerGrid; }
    VUKGridView *detailsGrid() const { return m_detailsGrid; }
    VUKGridView *grid(VUKDataSection::Grid grid) const;
    QLabel *statusLabel() const { return m_status; }
    QToolButton *previousInvalidButton() const { return m_previousInvalid; }
    QToolButton *nextInvalidButton() const { return m_nextInvalid; }

    // Reloads the section and lays the grids out anew (columns, editors,
    // the stored layout of the record grid).
    void reloadData();

    // The section's commands, for the enter-data mode's menus too
    // (isMenuItemEnabled(), perform()).
    VUKDataSectionCommands &commands() { return *m_commands; }
    const VUKDataSectionCommands &commands() const { return *m_commands; }
    // Runs the action as its tool button or menu command does: an edit in
    // progress ends first; then the keyer's focus is back in the grid, on the
    // cell the action left selected. False when its rule refuses it now.
    bool perform(VUKDataSectionCommands::Action action);
    // The context menu both grids offer, from a click or the keyboard's menu
    // key (then at the selected cell); none: no context menu.
    void setContextMenu(VUKModeCommands::ContextMenu popUp);
    // The grid of the section's current cell takes the keyboard focus.
    void focusSelectedGrid();
    // The tool button of an action; null for an action without one.
    QToolButton *button(VUKDataSectionCommands::Action action) const { return m_buttons.value(action); }
    // Enables the tool buttons by their rules.
    void validateToolbarButtons();
    // The clipboard and palette (lent; none: the application's).
    void setDesktop(VUKDataSectionDesktop *desktop);
    // The store of column layouts (lent); none: layouts are neither kept nor applied.
    void setColumnsInfo(VUKColumnsInfo *columnsInfo) { m_columnsInfo = columnsInfo; }
    // The online help the field editors' search offers (lent); none: it beeps.
    void setOnlineServiceLinks(VUKOnlineServiceLinks *links) { m_links = links; }
    // The record grid's column layout: stored while column moves and resizes
    // are followed (not while the font size changes or a layout is applied);
    // applied from the store; back to the configuration's order.
    void saveDetailsColumnsState();
    // Whether the keyer's stored layout was applied.
    bool loadDetailsColumnsState();
    void columnsInfoDidClear();

    // VUKTableViewDelegate
    void fontSizeWillChange(const VUKNotification &notification) override;
    void fontSizeDidChange(const VUKNotification &notification) override;

    // VUKGridViewDelegate
    bool navigateToNextFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateToPrevFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool clearFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateOnDidEndEditWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    std::optional<bool> shouldEditCell(VUKGridView *grid, std::uint64_t row, std::uint64_t column) override;
    void selectionDidChange(VUKGridView *grid) override;
    std::optional<VUKGridCellIndex> keyboardWaitingCell(VUKGridView *grid) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // The section found no further invalid field.
    void wantsNextSection();
    void wantsPrevSection();
    // A field became selected: its rectangle on the page and its guide.
    void selectionDidChangeToFocusRect(const QRectF &focusRect, const QPointF &coordinate);

private:
    VUKDataSection::Grid gridOf(const VUKGridView *grid) const;
    int logicalColumn(const VUKGridView *grid, std::uint64_t visual) const;
    void prepareGrid(VUKDataSection::Grid which);
    void showCell(VUKDataSection::Cell cell);
    // The grid of the cell takes the keyboard and waits in it; the other grid lets its selection go.
    void showWaitingCell(VUKDataSection::Cell cell);
    // A command acts on the field the keyboard waits in: it is entered first.
    void enterWaitingCell();
    // The grid other than `which` lets its selection go (nobody is told).
    void releaseOtherGrid(VUKDataSection::Grid which);
    // The selected field's place on the page and its guide go to the page.
    void showSelectedFieldOnThePage();
    void updateStatus(qint64 count);
    void offerAcceptSameValue(const QString &value, qint64 dataColumn);
    void tellStoreFailed();
    std::unique_ptr<VUKDataSectionCommands> makeCommands();
    void addToolButtons();
    void fitHeaderGrid();
    QStringList detailsDisplayOrder() const;
    void applyDetailsPlacement(const QStringList &order, const QHash<QString, double> &widths);

    VUKDataSection &m_section;
    VUKValidator *m_validator;
    VUKUserDefaults *m_defaults;
    VUKPrompts &m_prompts;
    QPointer<QWidget> m_view;
    VUKGridView *m_headerGrid = nullptr;
    VUKGridView *m_detailsGrid = nullptr;
    QWidget *m_noRecords = nullptr; // the records' room while the form has none
    QLabel *m_status = nullptr;
    QToolButton *m_previousInvalid = nullptr;
    QToolButton *m_nextInvalid = nullptr;
    std::unique_ptr<VUKDataSectionGridModel> m_headerModel;
    std::unique_ptr<VUKDataSectionGridModel> m_detailsModel;
    bool m_moving = false;
    QMap<VUKDataSectionCommands::Action, QToolButton *> m_buttons;
    std::unique_ptr<VUKDataSectionDesktop> m_ownDesktop;
    VUKDataSectionDesktop *m_desktop = nullptr;
    std::unique_ptr<VUKDataSectionCommands> m_commands;
    VUKColumnsInfo *m_columnsInfo = nullptr;
    VUKOnlineServiceLinks *m_links = nullptr;
    VUKModeCommands::ContextMenu m_contextMenu;
    bool m_autosaveGrids = true;
    VUKObserverToken m_columnsInfoObservation;
};
