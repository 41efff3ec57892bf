/*
 * Builds the view of one data-entry section, two grids above a command strip, and keeps it in step
 * with the VUKDataSection. What the keyer does in a grid arrives as a delegate call and goes to
 * the section; the section answers with signals, and showCell() or showWaitingCell() brings the
 * grids to the cell it names. m_moving holds back selection changes made here, and m_autosaveGrids
 * being off holds back column changes made here. The grids speak of columns in shown order, the
 * section in logical order. The constructor only wires things up; reloadData() fills the grids.
 */
#include "VUKDataSectionController.h"

#include "VUKApplicationDesktop.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKColumnsInfo.h"
#include "VUKCommandStripLayout.h"
#include "VUKDataSectionGridModel.h"
#include "VUKElidingToolButton.h"
#include "VUKFConstants.h"
#include "VUKGridHeaderView.h"
#include "VUKGridRowHeaderCell.h"
#include "VUKGridTextFieldCell.h"
#include "VUKGridView.h"
#include "VUKPrompts.h"
#include "VUKStringFormat.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Action = VUKDataSectionCommands::Action;

// The tool buttons in their order, with the key of their text.
struct ToolButton {
    Action action;
    // The key is also the button's object name and, with "Short" added, the key of its shorter
    // title.
    const char *textKey;
};
// An action may stand here only once: m_buttons keeps one button per action, and
// validateToolbarButtons() would pass over the other.
constexpr ToolButton kToolButtons[] = {
    {Action::AcceptField, "SectionAcceptField"},
    {Action::MarkFieldBlank, "SectionMarkFieldBlank"},
    {Action::MarkFieldIllegible, "SectionMarkFieldIllegible"},
    {Action::DuplicateFieldAbove, "SectionDuplicateFieldAbove"},
    {Action::AddRecord, "SectionAddRecord"},
    {Action::DeleteRecord, "SectionDeleteRecord"},
    {Action::MoveRowUp, "SectionMoveRowUp"},
    {Action::MoveRowDown, "SectionMoveRowDown"},
    {Action::MarkRecordBlank, "SectionMarkRecordBlank"},
    {Action::MarkRecordIllegible, "SectionMarkRecordIllegible"},
    {Action::AddSection, "SectionAddSection"},
    {Action::DeleteSection, "SectionDeleteSection"},
    {Action::ShowHandwritingSample, "MenuHandwritingSample"},
};

} // namespace

// The section is held by reference and has to outlive the controller. The view is made without a
// parent, for the caller to place in a window; the destructor deletes it if it is still there.
VUKDataSectionController::VUKDataSectionController(
    VUKDataSection &section, VUKValidator *validator, VUKPrompts &prompts, VUKUserDefaults *defaults, QObject *parent)
    : QObject(parent), m_section(section), m_validator(validator), m_defaults(defaults), m_prompts(prompts)
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("DataSectionView"));
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_headerGrid = new VUKGridView(m_view, defaults);
    m_detailsGrid = new VUKGridView(m_view, defaults);
    layout->addWidget(m_headerGrid);
    layout->addWidget(m_detailsGrid, 1);
    // Where a form has no records, the room they would take stays empty:
    // the command strip keeps its place at the bottom.
    m_noRecords = new QWidget(m_view);
    m_noRecords->hide();
    layout->addWidget(m_noRecords, 1);
    auto *bar = new QHBoxLayout;
    m_previousInvalid = new QToolButton(m_view);
    m_previousInvalid->setArrowType(Qt::LeftArrow);
    m_nextInvalid = new QToolButton(m_view);
    m_nextInvalid->setArrowType(Qt::RightArrow);
    m_status = new QLabel(m_view);
    m_status->setObjectName(QStringLiteral("InvalidFieldsStatus"));
    bar->addWidget(m_previousInvalid);
    bar->addWidget(m_nextInvalid);
    bar->addWidget(m_status);
    // The invalid fields' line and the commands share one line where the
    // width allows (the records get the height of another), with shorter
    // titles where the full ones do not fit, else two rows
    // (VUKCommandStripLayout).
    auto *tools = new VUKCommandStripLayout;
    tools->setLeading(bar);
    for (const ToolButton &tool : kToolButtons) {
        // In a button's text an ampersand would mark a shortcut key, so it is taken out of both
        // titles.
        const QString title = VUKBundle::text(tool.textKey).remove(u'&');
        // A missing short text is asked for as an empty one, which addButton() takes to mean that
        // there is no shorter title.
        const QString shortTitle = VUKBundle::text(
            QString::fromLatin1(tool.textKey) + QStringLiteral("Short"), VUKBundle::MissingKey::EmptyText)
                                       .remove(u'&');
        auto *button = new VUKElidingToolButton(title, m_view);
        button->setObjectName(QString::fromLatin1(tool.textKey));
        tools->addButton(button, title, shortTitle);
        m_buttons.insert(tool.action, button);
        connect(button, &QToolButton::clicked, this, [this, action = tool.action] { perform(action); });
    }
    layout->addLayout(tools);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release on it.
    m_status->installEventFilter(this);
    // A click asks for the context menu on a grid's cells, the menu key on the grid itself.
    for (VUKGridView *shown : {m_headerGrid, m_detailsGrid}) {
        shown->installEventFilter(this);
        shown->viewport()->installEventFilter(this);
    }
    // This desktop stays in reserve for a null argument to setDesktop(). m_desktop has to be set
    // before makeCommands(), which dereferences it.
    m_ownDesktop = std::make_unique<VUKApplicationDesktop>();
    m_desktop = m_ownDesktop.get();
    m_commands = makeCommands();

    m_headerModel = std::make_unique<VUKDataSectionGridModel>(section, VUKDataSection::HeaderGrid);
    m_detailsModel = std::make_unique<VUKDataSectionGridModel>(section, VUKDataSection::DetailsGrid);
    for (VUKGridView *grid : {m_headerGrid, m_detailsGrid}) {
        grid->setModel(grid == m_headerGrid ? m_headerModel.get() : m_detailsModel.get());
        grid->setHeaderColumnIdentifier(VUKDataSectionGridModel::HeaderColumnIdentifier);
        // Column 0 holds the row headers in both grids; prepareGrid() gives the field columns,
        // from 1 on, their own delegates.
        grid->setItemDelegateForColumn(0, new VUKGridRowHeaderCell(grid));
        grid->setGridViewDelegate(this);
        grid->verticalHeader()->hide();
        grid->setFontSizeDelegate(this);
        grid->subscribeOnFontSizeValidation(true);
    }
    // The header also sends these signals when the program moves or resizes columns;
    // saveDetailsColumnsState() tells the two cases apart by m_autosaveGrids.
    const auto saveLayout = [this] { saveDetailsColumnsState(); };
    connect(m_detailsGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, saveLayout);
    connect(m_detailsGrid->horizontalHeader(), &QHeaderView::sectionResized, this, saveLayout);
    m_columnsInfoObservation = VUKObserverToken(
        kVUKColumnsInfoDidClearNotificationName, nullptr, [this](const VUKNotification &) { columnsInfoDidClear(); });
    // currentCellMoved is connected here and again to showCell() below. Qt calls direct
    // connections in the order they were made, so the buttons are brought up to date before the
    // grid moves.
    connect(&section, &VUKDataSection::currentCellMoved, this, &VUKDataSectionController::validateToolbarButtons);
    connect(&section, &VUKDataSection::reloaded, this, &VUKDataSectionController::validateToolbarButtons);

    connect(m_previousInvalid, &QToolButton::clicked, &section, &VUKDataSection::goToPrevInvalidField);
    connect(m_nextInvalid, &QToolButton::clicked, &section, &VUKDataSection::goToNextInvalidField);
    connect(&section, &VUKDataSection::currentCellMoved, this, &VUKDataSectionController::showCell);
    connect(&section, &VUKDataSection::keyboardWaits, this, &VUKDataSectionController::showWaitingCell);
    connect(&section, &VUKDataSection::validationErrorsCountChanged, this, &VUKDataSectionController::updateStatus);
    connect(&section, &VUKDataSection::acceptSameValueOffered, this, &VUKDataSectionController::offerAcceptSameValue);
    connect(&section, &VUKDataSection::storeFailed, this, &VUKDataSectionController::tellStoreFailed);
    connect(&section, &VUKDataSection::wantsNextSection, this, &VUKDataSectionController::wantsNextSection);
    connect(&section, &VUKDataSection::wantsPrevSection, this, &VUKDataSectionController::wantsPrevSection);
}

VUKDataSectionController::~VUKDataSectionController()
{
    // The grids must not call back into a controller being destroyed.
    m_columnsInfoObservation = VUKObserverToken();
    // The grids and the status label are children of the view, so they may only be touched while
    // it exists.
    if (m_view) {
        for (VUKGridView *shown : {m_headerGrid, m_detailsGrid}) {
            shown->setGridViewDelegate(nullptr);
            shown->setFontSizeDelegate(nullptr);
            shown->subscribeOnFontSizeValidation(false);
            shown->horizontalHeader()->disconnect(this);
            shown->removeEventFilter(this);
            shown->viewport()->removeEventFilter(this);
        }
        m_status->removeEventFilter(this);
    }
    // The grids go with the view. The models are members and are destroyed after this body, so no
    // grid is left with a deleted model.
    delete m_view;
}

VUKGridView *VUKDataSectionController::grid(VUKDataSection::Grid which) const
{
    if (which == VUKDataSection::HeaderGrid)
        return m_headerGrid;
    if (which == VUKDataSection::DetailsGrid)
        return m_detailsGrid;
    // NoGrid gives null; perform(), showCell() and releaseOtherGrid() test for it and leave the
    // grids alone.
    return nullptr;
}

VUKDataSection::Grid VUKDataSectionController::gridOf(const VUKGridView *shown) const
{
    if (shown == m_headerGrid)
        return VUKDataSection::HeaderGrid;
    if (shown == m_detailsGrid)
        return VUKDataSection::DetailsGrid;
    return VUKDataSection::NoGrid;
}

int VUKDataSectionController::logicalColumn(const VUKGridView *shown, std::uint64_t visual) const
{
    // The keyer can drag columns, so shown and logical places differ: with logical column 3
    // dragged to place 1, visual 1 gives 3. The comparison is made before the cast to int, so a
    // huge index gives -1 and is not cut down to some real column.
    if (visual >= std::uint64_t(shown->horizontalHeader()->count()))
        return -1;
    return shown->horizontalHeader()->logicalIndex(int(visual));
}

void VUKDataSectionController::reloadData()
{
    // Building the columns is no change of the keyer's layout.
    m_autosaveGrids = false;
    // The section reloads first, since the columns, the visible parts and the error count below
    // are all read from it. Autosaving comes back only after both grids are laid out.
    m_section.reload();
    prepareGrid(VUKDataSection::HeaderGrid);
    prepareGrid(VUKDataSection::DetailsGrid);
    m_headerGrid->setVisible(m_section.hasHeaderFields());
    m_detailsGrid->setVisible(m_section.hasDetailsFields());
    m_noRecords->setVisible(!m_section.hasDetailsFields());
    updateStatus(m_section.validationErrorsCount());
    m_autosaveGrids = true;
    validateToolbarButtons();
}

void VUKDataSectionController::prepareGrid(VUKDataSection::Grid which)
{
    VUKGridView *shown = grid(which);
    const QList<VUKDataSection::Column> &columns = m_section.columns(which);
    for (int c = 0; c < columns.size(); ++c) {
        // Field c of the section sits in grid column c + 1, behind the row header. The cells are
        // made anew on each reload, because the settings come from the section's columns and may
        // have changed.
        auto *cell = new VUKGridTextFieldCell(shown, m_defaults);
        cell->setSettings(columns.at(c).settings);
        cell->setKeyingValidator(m_validator);
        cell->setOnlineServiceLinks(m_links);
        // A Qt view does not own its column delegates, so the replaced one has to be freed here.
        // deleteLater() keeps it valid until control is back in the event loop, in case one of its
        // calls is still running.
        if (QAbstractItemDelegate *old = shown->itemDelegateForColumn(c + 1))
            old->deleteLater();
        shown->setItemDelegateForColumn(c + 1, cell);
    }
    // The stored layout is applied after this reload, because it looks up the columns by
    // identifier and they have to be in the grid by then.
    shown->reloadData();
    // Only the details grid has a stored layout, so for the header grid this is false and its
    // columns are widened to their titles each time.
    const bool laidOut
        = which == VUKDataSection::DetailsGrid && m_section.hasDetailsFields() && loadDetailsColumnsState();
    shown->validateFontSize();
    // Columns the keyer has not sized show their titles whole.
    if (!laidOut)
        shown->widenColumnsToTheirTitles();
    if (which == VUKDataSection::HeaderGrid)
        fitHeaderGrid();
}

void VUKDataSectionController::fitHeaderGrid()
{
    // The header grid has room for a single row: with a column header of 24, a row of 20 and a
    // frame of 1 it becomes 24 + 20 + 2 * 1 + 2 = 48 high. The row height depends on the font, so
    // this runs again in fontSizeDidChange().
    const int height = m_headerGrid->horizontalHeader()->sizeHint().height()
        + m_headerGrid->verticalHeader()->defaultSectionSize() + 2 * m_headerGrid->frameWidth() + 2;
    m_headerGrid->setFixedHeight(height);
}

// ---- Tool buttons, prompts and the desktop ---------------------------------------------

void VUKDataSectionController::validateToolbarButtons()
{
    // Whether an action is possible can change with the current cell and the data, so this is
    // called after moves, selections, reloads and performed actions.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(m_commands->isButtonEnabled(it.key()));
}

bool VUKDataSectionController::perform(VUKDataSectionCommands::Action action)
{
    // The order matters. A cell that only waits for the keyboard is entered first, so that the
    // action has a cell to work on; then an open edit is finished, so that its value is in the
    // section before the action reads or moves it. The action can change the selected grid, so the
    // focus is set last, from the section's place at that time.
    enterWaitingCell();
    if (VUKGridView *shown = grid(m_section.selectedGrid()))
        shown->finishEditing();
    const bool performed = m_commands->perform(action);
    validateToolbarButtons();
    focusSelectedGrid();
    return performed;
}

void VUKDataSectionController::focusSelectedGrid()
{
    // isVisibleTo() asks only whether the grid is hidden within the section's view, so the focus
    // is also set while the window itself is not on screen yet.
    if (VUKGridView *shown = grid(m_section.selectedGrid()); shown && shown->isVisibleTo(m_view))
        shown->setFocus(Qt::OtherFocusReason);
}

void VUKDataSectionController::setContextMenu(VUKModeCommands::ContextMenu popUp)
{
    m_contextMenu = std::move(popUp);
}

void VUKDataSectionController::setDesktop(VUKDataSectionDesktop *desktop)
{
    // Null brings back the controller's own desktop. A desktop passed in is not owned and has to
    // live as long as it is in use. The commands get their desktop when they are made, so they are
    // made again here.
    m_desktop = desktop ? desktop : m_ownDesktop.get();
    m_commands = makeCommands();
}

// The window is looked up when a question is asked, not now: in the constructor the view has no
// parent yet and would count as its own window.
std::unique_ptr<VUKDataSectionCommands> VUKDataSectionController::makeCommands()
{
    // The commands' questions go on the section's window.
    return std::make_unique<VUKDataSectionCommands>(
        m_section, m_prompts, *m_desktop, [view = m_view] { return view ? view->window() : nullptr; });
}

bool VUKDataSectionController::eventFilter(QObject *watched, QEvent *event)
{
    // The release is only watched; it goes on to the label as usual.
    if (watched == m_status && event->type() == QEvent::MouseButtonRelease)
        m_commands->invalidFieldStatusClicked();
    if (event->type() == QEvent::ContextMenu && m_contextMenu) {
        // The event may reach the grid or its viewport, and contextMenuPosition() turns either
        // case into the place for the menu. Returning true ends the event here, so the grid does
        // not handle it as well. Without a menu set it takes its normal way.
        for (VUKGridView *shown : {m_headerGrid, m_detailsGrid}) {
            if (watched != shown && watched != shown->viewport())
                continue;
            m_contextMenu(shown->contextMenuPosition(*static_cast<QContextMenuEvent *>(event)));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Font size and column layouts ------------------------------------------------------

void VUKDataSectionController::fontSizeWillChange(const VUKNotification &)
{
    // Until fontSizeDidChange() the grids may resize their columns for the new font, and those
    // widths are not the keyer's choice.
    m_autosaveGrids = false;
}

void VUKDataSectionController::fontSizeDidChange(const VUKNotification &notification)
{
    // The header grid's fixed height was worked out from the old row height and would no longer
    // fit the row.
    if (notification.object == m_headerGrid && m_section.hasHeaderFields())
        fitHeaderGrid();
    m_autosaveGrids = true;
}

// Gives the identifiers of the columns from left to right as they are shown, the row header's
// included. Saving and restoring a layout both start from this list.
QStringList VUKDataSectionController::detailsDisplayOrder() const
{
    QStringList order;
    const QHeaderView *header = m_detailsGrid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        order.append(m_detailsGrid->columnIdentifier(header->logicalIndex(visual)));
    return order;
}

void VUKDataSectionController::saveDetailsColumnsState()
{
    // Nothing is stored while there is no store, while the program itself arranges the columns, or
    // when the section has no record fields.
    if (!m_columnsInfo || !m_autosaveGrids || !m_section.hasDetailsFields())
        return;
    // The widths are gathered by walking the same list, so entry k of both lists belongs to the
    // column at place k.
    const QStringList order = detailsDisplayOrder();
    QList<double> widths;
    for (const QString &identifier : order)
        widths.append(m_detailsGrid->absWidthForColumn(identifier));
    const VUKBatchInfo &info = m_section.batchInfo();
    // The layout is kept per project and document type, the same pair loadDetailsColumnsState()
    // asks for.
    m_columnsInfo->setEnterDataColumnsInfo(
        VUKSectionColumnLayout::layoutToStore(order, widths), info.projectId(), info.currentDocType());
}

bool VUKDataSectionController::loadDetailsColumnsState()
{
    // Without a store or a stored layout this returns false, and prepareGrid() then widens the
    // columns to their titles.
    if (!m_columnsInfo)
        return false;
    const VUKBatchInfo &info = m_section.batchInfo();
    const std::optional<QList<VUKColumnLayout>> stored
        = m_columnsInfo->enterDataColumnsInfoForProjectId(info.projectId(), info.currentDocType());
    if (!stored)
        return false;
    const VUKSectionColumnLayout::Placement placement = VUKSectionColumnLayout::placementForStoredLayout(
        *stored, detailsDisplayOrder(), VUKDataSectionGridModel::HeaderColumnIdentifier);
    applyDetailsPlacement(placement.order, placement.widths);
    return true;
}

void VUKDataSectionController::columnsInfoDidClear()
{
    if (!m_section.hasDetailsFields())
        return;
    // The open grid goes back to the default placement at once, without waiting for the next
    // reload. applyDetailsPlacement() keeps autosaving off, so placing the defaults does not write
    // a layout into the store that was just cleared.
    const VUKSectionColumnLayout::Placement placement = VUKSectionColumnLayout::defaultPlacement(
        detailsDisplayOrder(), VUKDataSectionGridModel::HeaderColumnIdentifier);
    applyDetailsPlacement(placement.order, placement.widths);
    m_detailsGrid->validateFontSize();
    m_detailsGrid->reloadData();
}

void VUKDataSectionController::applyDetailsPlacement(const QStringList &order, const QHash<QString, double> &widths)
{
    // What is applied here is not the keyer's change: it is not stored back.
    const bool autosave = m_autosaveGrids;
    // The earlier value is put back at the end, not simply true: this also runs inside
    // reloadData(), which needs autosaving to stay off until both grids are done.
    m_autosaveGrids = false;
    QHeaderView *header = m_detailsGrid->horizontalHeader();
    for (int k = 0; k < order.size(); ++k) {
        const int logical = m_detailsGrid->logicalColumnWithIdentifier(order.at(k));
        // An identifier this grid has no column for is skipped.
        if (logical < 0)
            continue;
        // A column without a width in the placement keeps the one it has.
        if (widths.contains(order.at(k)))
            m_detailsGrid->setAbsWidth(widths.value(order.at(k)), order.at(k));
        // Places are filled from the left, and the shown place is looked up anew at each step
        // because an earlier move may have shifted it. To turn A, B, C into C, A, B the first step
        // moves C from 2 to 0; A and B then already stand at 1 and 2, and no further move is made.
        if (header->visualIndex(logical) != k)
            header->moveSection(header->visualIndex(logical), k);
    }
    m_autosaveGrids = autosave;
}

// ---- From the grids to the section ---------------------------------------------------

bool VUKDataSectionController::navigateToNextFieldWithEvent(VUKGridView *shown, QKeyEvent *)
{
    if (gridOf(shown) == VUKDataSection::NoGrid)
        return false;
    // The grid's own selection is not touched here: the section picks the next field, and the grid
    // follows when currentCellMoved reaches showCell().
    m_section.navigateToNextField();
    return true;
}

bool VUKDataSectionController::navigateToPrevFieldWithEvent(VUKGridView *shown, QKeyEvent *)
{
    if (gridOf(shown) == VUKDataSection::NoGrid)
        return false;
    m_section.navigateToPrevField();
    return true;
}

bool VUKDataSectionController::clearFieldWithEvent(VUKGridView *shown, QKeyEvent *)
{
    if (gridOf(shown) == VUKDataSection::NoGrid)
        return false;
    m_section.clearSelectedFields();
    return true;
}

bool VUKDataSectionController::navigateOnDidEndEditWithEvent(VUKGridView *shown, QKeyEvent *)
{
    if (gridOf(shown) == VUKDataSection::NoGrid)
        return false;
    // The edit ends first, so that its value is stored before the move.
    shown->finishEditing();
    m_section.navigateToNextField();
    return true;
}

std::optional<bool> VUKDataSectionController::shouldEditCell(
    VUKGridView *shown, std::uint64_t row, std::uint64_t column)
{
    const VUKDataSection::Grid which = gridOf(shown);
    const int logical = logicalColumn(shown, column);
    // The row header is column 0 and an unknown column is -1, so the test for less than 1 refuses
    // both.
    if (which == VUKDataSection::NoGrid || logical < 1 || !m_section.isEditable(which, logical))
        return false;
    // The section learns of the edit before the grid gets its answer, with the column in logical
    // order.
    m_section.beginEditing({which, qint64(row), logical});
    return true;
}

void VUKDataSectionController::selectionDidChange(VUKGridView *shown)
{
    const VUKDataSection::Grid which = gridOf(shown);
    // While m_moving is set the change comes from this controller. Passing it on would send the
    // section its own move back, or replace its place with the selection just cleared in the other
    // grid.
    if (which == VUKDataSection::NoGrid || m_moving)
        return;
    const VUKGridCellIndex current = shown->selectedCellIndex();
    // A selection without a current cell is not passed on, so the section keeps its place when a
    // grid loses its selection.
    if (current.row == VUKGridCellIndex::none().row || current.column == VUKGridCellIndex::none().column)
        return;
    QList<VUKDataSection::Cell> cells;
    for (const VUKGridCellIndex &index : shown->selectedCellIndexes().indexesValues())
        cells.append({which, qint64(index.row), logicalColumn(shown, index.column)});
    // The current cell and the whole selection go over together, with their columns turned from
    // shown into logical order.
    m_section.setSelection({which, qint64(current.row), logicalColumn(shown, current.column)}, cells);
    releaseOtherGrid(which);
    validateToolbarButtons();
    showSelectedFieldOnThePage();
}

std::optional<VUKGridCellIndex> VUKDataSectionController::keyboardWaitingCell(VUKGridView *shown)
{
    const VUKDataSection::Grid which = gridOf(shown);
    // The section's own place in this grid is kept; else the grid's first
    // field to key or to review.
    const VUKDataSection::Cell current = m_section.currentCell();
    // A place in the other grid or on the row header does not count as a place in this grid.
    const VUKDataSection::Cell cell
        = current.grid == which && current.column >= 1 ? current : m_section.waitingCell(which);
    const int visual = shown->horizontalHeader()->visualIndex(int(cell.column));
    // There is no waiting cell for a grid that is not one of the two, when the section names no
    // cell in this grid, or when the column is not among those shown.
    if (which == VUKDataSection::NoGrid || cell.grid != which || visual < 0)
        return std::nullopt;
    // The section is told of the cell before the grid gets it. The answer carries the column in
    // shown order: logical column 3 dragged to place 1 is returned as column 1.
    m_section.waitIn(cell);
    releaseOtherGrid(which);
    validateToolbarButtons();
    showSelectedFieldOnThePage();
    return VUKGridCellIndex{std::uint64_t(cell.row), std::uint64_t(visual)};
}

void VUKDataSectionController::enterWaitingCell()
{
    for (VUKGridView *shown : {m_headerGrid, m_detailsGrid}) {
        // Only the grid that holds the section's place is entered; otherwise an action could be
        // carried out on a cell of the other grid.
        if (shown->isWaiting() && gridOf(shown) == m_section.selectedGrid())
            shown->enterWaitingCell();
    }
}

// ---- From the section to the grids -----------------------------------------------------

void VUKDataSectionController::showCell(VUKDataSection::Cell cell)
{
    VUKGridView *shown = grid(cell.grid);
    if (!shown)
        return;
    releaseOtherGrid(cell.grid);
    // Reloading and selecting change the grid's selection, which would come back through
    // selectionDidChange(). The reload comes first, since the section may have gained or lost rows
    // and the cell's row has to exist before it can be selected.
    m_moving = true;
    shown->reloadData();
    const int visual = shown->horizontalHeader()->visualIndex(int(cell.column));
    if (visual >= 0)
        shown->selectCell(std::uint64_t(cell.row), std::uint64_t(visual), false);
    m_moving = false;
    shown->setFocus(Qt::TabFocusReason);
    showSelectedFieldOnThePage();
}

void VUKDataSectionController::showWaitingCell(VUKDataSection::Cell cell)
{
    VUKGridView *shown = grid(cell.grid);
    const int visual = shown ? shown->horizontalHeader()->visualIndex(int(cell.column)) : -1;
    // An unknown grid or a column that is not shown ends this before anything changes, so the
    // other grid keeps its selection.
    if (visual < 0)
        return;
    releaseOtherGrid(cell.grid);
    m_moving = true;
    shown->reloadData();
    // Unlike showCell(), this selects nothing and only lets the grid wait at the cell. The buttons
    // are refreshed below because keyboardWaits, unlike currentCellMoved, is not connected to
    // validateToolbarButtons().
    shown->waitAt({std::uint64_t(cell.row), std::uint64_t(visual)});
    m_moving = false;
    validateToolbarButtons();
    // A grid hidden because the form has no fields for it must not take the focus.
    if (shown->isVisibleTo(m_view))
        shown->setFocus(Qt::TabFocusReason);
    showSelectedFieldOnThePage();
}

void VUKDataSectionController::releaseOtherGrid(VUKDataSection::Grid which)
{
    // Keeps the selection to one grid at a time by clearing the one that `which` does not name.
    VUKGridView *other
        = grid(which == VUKDataSection::HeaderGrid ? VUKDataSection::DetailsGrid : VUKDataSection::HeaderGrid);
    if (!other)
        return;
    // The former value is put back, not simply false, so that a call from within a guarded stretch
    // does not end the guard early.
    const bool moving = m_moving;
    m_moving = true;
    other->deselectAll();
    m_moving = moving;
}

void VUKDataSectionController::showSelectedFieldOnThePage()
{
    // Without a selected entry nothing is sent.
    if (const VUKFieldEntry *entry = m_section.selectedEntry())
        Q_EMIT selectionDidChangeToFocusRect(entry->focusRect(), entry->coordinate());
}

void VUKDataSectionController::updateStatus(qint64 count)
{
    m_status->setText(VUKStringFormat::format(VUKBundle::text("NumInvalid"), {count}));
    QPalette palette = m_status->palette();
    // The text is black at zero and takes the grids' dark colour for invalid fields from the first
    // invalid field on.
    palette.setColor(QPalette::WindowText, count < 1 ? QColor(Qt::black) : VUKDataSectionGridModel::darkInvalidColor());
    m_status->setPalette(palette);
}

void VUKDataSectionController::offerAcceptSameValue(const QString &value, qint64 dataColumn)
{
    VUKPrompts::Alert offer;
    offer.objectName = QStringLiteral("AcceptSameValueBox");
    offer.icon = VUKPrompts::Icon::Question;
    offer.windowTitle = VUKBundle::text("AreYouSure");
    offer.text = VUKStringFormat::format(VUKBundle::text("ConfirmValidateAll"), {value});
    offer.defaultButton = VUKBundle::text("OKButton");
    offer.alternateButton = VUKBundle::text("CancelButton");
    // The answer may come after this call has returned, so the value is captured as a copy and not
    // as the reference passed in. Any answer but the default button leaves the section as it is.
    m_prompts.beginQuestion(m_view, offer, this, [this, value, dataColumn](VUKPrompts::Answer answer, bool) {
        if (answer == VUKPrompts::Answer::Default)
            m_section.acceptSameValue(value, dataColumn);
    });
}

void VUKDataSectionController::tellStoreFailed()
{
    VUKPrompts::Alert notice;
    notice.objectName = QStringLiteral("StoreFailedBox");
    notice.icon = VUKPrompts::Icon::Warning;
    notice.text = VUKBundle::text("CannotStoreSectionValue");
    // The notice only informs: the callback is empty, and nothing is stored again from here.
    m_prompts.beginAlert(m_view, notice, this, {});
}
