/*
 * Runs the record step of arbitration: a record list and a field grid side by side, both reading
 * one VUKArbitrateRecordsModel through their own view models. User input, whether a list choice, a
 * grid click, a key or a command, goes to the records model first, and the views are then redrawn
 * from it by showList and showGrid. While code writes to the views, m_updating is raised so that
 * their selection signals are not taken for the arbitrator's choice. The sources must be set
 * before displayContent, which loads the records. Questions are answered in callbacks, so whatever
 * depends on an answer continues there and not after the call.
 */
#include "VUKArbitrateRecordsViewController.h"

#include "VUKAdvancedEntryControlCell.h"
#include "VUKApplicationDesktop.h"
#include "VUKArbitrationGridModel.h"
#include "VUKArbitrationRecordListModel.h"
#include "VUKBundle.h"
#include "VUKFConstants.h"
#include "VUKGridView.h"
#include "VUKUserDefaults.h"
#include "VUKWaitArbitrationRecordsDialog.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>

// Set when the box in askToSubmit is ticked, and read by navigateNext before the model decides
// whether to ask.
const QString VUKArbitrateRecordsViewController::SubmitCloseKey = QStringLiteral("ARSubmitClose");
// Set when the box on the "ChangedRecords" notice is ticked; showNavigation then leaves that
// notice out.
const QString VUKArbitrateRecordsViewController::NoChangeRecShowKey = QStringLiteral("NoChangeRecShow");

namespace {

using Row = VUKArbitrationGridRow;

// A keyer's cell: the value with the characters in which the keyers differ
// drawn in red.
class KeyerCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in two passes: the style draws the cell without its text, then a text layout draws
    // the text with its red ranges, since the style would draw the whole text in one colour.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariantList red = index.data(VUKArbitrationGridModel::RedRangesRole).toList();
        if (red.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QString text = cell.text;
        // The text is kept aside and emptied here so that the style draws background and selection
        // alone; otherwise the text would be painted twice, one copy over the other.
        cell.text.clear();
        const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

        // The same inset Qt's common style gives item text, so that values with red characters
        // line up with those painted by the default path above.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        const QRect area
            = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget).adjusted(margin, 0, -margin, 0);
        QTextCharFormat redFormat;
        redFormat.setForeground(Qt::red);
        QList<QTextLayout::FormatRange> formats;
        // A range travels as a point: x is the first character and y the number of characters. The
        // point (2, 3) turns characters 2, 3 and 4 red, counted from 0.
        for (const QVariant &range : red)
            formats.append({range.toPoint().x(), range.toPoint().y(), redFormat});
        QTextLayout layout(text, cell.font);
        layout.setFormats(formats);
        layout.beginLayout();
        // A single line is laid out, so text that would wrap below it is not drawn.
        QTextLine line = layout.createLine();
        line.setLineWidth(area.width());
        layout.endLayout();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(cell.palette.color(QPalette::Text));
        layout.draw(painter, QPointF(area.left(), area.top() + (area.height() - line.height()) / 2));
        painter->restore();
    }
};

} // namespace

// The prompts service is dereferenced here and must not be null. The defaults are used later
// without a check, so they are needed as well.
VUKArbitrateRecordsViewController::VUKArbitrateRecordsViewController(
    const VUKArbitrationModeServices &services, QWidget *parent)
    : QWidget(parent),
      m_defaults(services.defaults),
      m_prompts(*services.prompts),
      m_keyProvider(services.keyProvider),
      m_ownDesktop(std::make_unique<VUKApplicationDesktop>()),
      m_desktop(m_ownDesktop.get()),
      m_listModel(new VUKArbitrationRecordListModel(this)),
      m_gridModel(new VUKArbitrationGridModel(this)),
      m_list(new QTreeView),
      m_grid(new VUKGridView(nullptr, m_defaults)),
      m_cell(new VUKAdvancedEntryControlCell(m_grid, m_defaults))
{
    m_list->setModel(m_listModel);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    // Records sit under their always-open sections without an indent, which
    // would push the status icon out of its column.
    m_list->setIndentation(0);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Needs the model set above, because a header without sections ignores the width. The fixed
    // resize mode set further down keeps it at 24 while the other columns follow their contents.
    m_list->setColumnWidth(VUKArbitrationRecordListModel::IconColumn, 24);

    m_gridModel->setHeaderColumnColor(VUKGridView::headerColumnColor());
    m_grid->setModel(m_gridModel);
    m_grid->setHeaderColumnIdentifier(QStringLiteral("headerColumnIdentifier"));
    m_grid->setAllowsMultipleSelection(false);
    m_grid->setGridViewDelegate(this);
    m_grid->setItemDelegateForColumn(Row::KeyerA, new KeyerCell(m_grid));
    m_grid->setItemDelegateForColumn(Row::KeyerB, new KeyerCell(m_grid));
    m_cell->setOnlineServiceLinks(services.links);
    m_grid->setItemDelegateForColumn(Row::Arbitrator, m_cell);
    m_grid->verticalHeader()->hide();
    // The labels take what they need and the three values share the rest,
    // so the grid scrolls sideways only when even narrow values do not fit.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(Row::Label, QHeaderView::ResizeToContents);
    m_grid->subscribeOnFontSizeValidation(true);

    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(VUKArbitrationRecordListModel::IconColumn, QHeaderView::Fixed);
    m_split = new QSplitter;
    m_split->addWidget(m_list);
    m_split->addWidget(m_grid);
    // Extra width goes to the grid; the list keeps the width fitList gives it.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->installEventFilter(this);
    // Emitted when the handle is dragged, not by setSizes, so fitList can set sizes without
    // switching itself off.
    connect(m_split, &QSplitter::splitterMoved, this, [this] { m_splitMoved = true; });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The commands' states are checked again just before a key is matched
    // against their shortcuts: the clipboard may have changed meanwhile.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    using Self = VUKArbitrateRecordsViewController;
    // Each command with the rule that enables it for the selected cell.
    const auto hasRow
        = [this] { return m_model && m_model->selectedRow() >= 0 && m_model->selectedRow() < m_model->rows().size(); };
    const auto inArbitrator = [this, hasRow] { return hasRow() && m_model->selectedColumn() == Row::Arbitrator; };
    // The row check runs first, so the model is not touched when it is null or its selected row is
    // out of range.
    const auto hasText = [this, hasRow] { return hasRow() && !m_model->copySelected().isEmpty(); };
    const auto always = [] { return true; };
    // The order of these calls is the order of the items in the grid's own context menu, which Qt
    // builds from the widget's actions.
    addCommand(QStringLiteral("acceptField:"), VUKBundle::text("ArbitrateAcceptField"), Qt::CTRL | Qt::Key_Return,
        &Self::acceptField, hasRow);
    addCommand(QStringLiteral("acceptFieldA:"), VUKBundle::text("ArbitrateAcceptA"), Qt::CTRL | Qt::Key_1,
        &Self::acceptFieldA, hasRow);
    addCommand(QStringLiteral("acceptFieldB:"), VUKBundle::text("ArbitrateAcceptB"), Qt::CTRL | Qt::Key_2,
        &Self::acceptFieldB, hasRow);
    addCommand(QStringLiteral("markFieldBlank:"), VUKBundle::text("Blank"), Qt::CTRL | Qt::Key_B, &Self::markFieldBlank,
        hasRow);
    addCommand(QStringLiteral("markFieldIllegible:"), VUKBundle::text("Illegible"), Qt::CTRL | Qt::Key_I,
        &Self::markFieldIllegible, hasRow);
    addCommand(QStringLiteral("goToNextInvalidField:"), VUKBundle::text("ArbitrateNextInvalid"), Qt::Key_F8,
        &Self::goToNextInvalidField, always);
    addCommand(QStringLiteral("goToPrevInvalidField:"), VUKBundle::text("ArbitratePrevInvalid"), Qt::SHIFT | Qt::Key_F8,
        &Self::goToPrevInvalidField, always);
    addCommand(QStringLiteral("cut:"), VUKBundle::text("ArbitrateCut"), QKeySequence::Cut, &Self::cut,
        [inArbitrator, hasText] { return inArbitrator() && hasText(); });
    addCommand(QStringLiteral("copy:"), VUKBundle::text("ArbitrateCopy"), QKeySequence::Copy, &Self::copy, hasText);
    addCommand(QStringLiteral("paste:"), VUKBundle::text("ArbitratePaste"), QKeySequence::Paste, &Self::paste,
        [this, inArbitrator] { return inArbitrator() && m_desktop->clipboardHasText(); });
    // Its key is the grid's Delete (clearFieldWithEvent).
    m_clearField = addCommand(
        QStringLiteral("clearField:"), VUKBundle::text("ArbitrateClearField"), {}, &Self::clearField, inArbitrator);
    addCommand(QStringLiteral("clearRecord:"), VUKBundle::text("ArbitrateClearRecord"),
        Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, &Self::clearRecord, inArbitrator);
    addCommand(QStringLiteral("revertToOriginalValue:"), VUKBundle::text("ArbitrateRevert"), {},
        &Self::revertToOriginalValue, [this] { return m_model && m_model->canRevertToOriginalValue(); });
    // The title is borrowed from a menu text, so its mnemonic marker is taken out.
    addCommand(QStringLiteral("showHandwritingSample:"), VUKBundle::text("MenuHandwritingSample").remove(u'&'), {},
        &Self::showHandwritingSample, always);

    // The selection model exists only since setModel above. Setting another model on the list
    // would replace it and lose this connection.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Self::listSelectionChanged);
    // Connected after the view's own reset handling, which setModel hooked up, so listReset works
    // on a view that has already been reset.
    connect(m_listModel, &QAbstractItemModel::modelReset, this, &Self::listReset);
    connect(m_grid, &VUKGridView::actionTriggered, this, &Self::gridClicked);
    connect(m_gridModel, &VUKArbitrationGridModel::invalidValueTyped, this, &Self::askToKeepInvalid);
    // While the grid shows another record the view's own selection checks
    // are no choice of the arbitrator's (the grid connected to the reset
    // first); the records model's selection is shown afterwards.
    connect(m_gridModel, &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { m_updatingBeforeReset = std::exchange(m_updating, true); });
    // Puts back the saved value instead of false: a reset that happens inside showGrid, where the
    // flag is already raised, must leave it raised until showGrid has finished.
    connect(m_gridModel, &QAbstractItemModel::modelReset, this, [this] { m_updating = m_updatingBeforeReset; });
}

VUKArbitrateRecordsViewController::~VUKArbitrateRecordsViewController()
{
    // The grid is a child widget and is destroyed after this class's own members are gone, so it
    // must not be able to call back into its delegate by then.
    m_grid->setGridViewDelegate(nullptr);
}

void VUKArbitrateRecordsViewController::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData,
    VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    // Both view models let go of the old records model before it is destroyed, and get the new one
    // once it exists.
    m_listModel->setRecordsModel(nullptr);
    m_gridModel->setRecordsModel(nullptr);
    m_model.reset();
    // If one source is missing there is no records model. The other methods check for that, so the
    // view stays empty but usable.
    if (batchInfo && batchData && batchDataA && batchDataB && configData)
        m_model = std::make_unique<VUKArbitrateRecordsModel>(
            *batchInfo, *batchData, *batchDataA, *batchDataB, *configData, m_keyProvider);
    m_listModel->setRecordsModel(m_model.get());
    m_gridModel->setRecordsModel(m_model.get());
}

void VUKArbitrateRecordsViewController::setDesktop(VUKDataSectionDesktop *desktop)
{
    // Null goes back to the view's own desktop. A desktop passed in is not owned here and must
    // stay alive while it is in use.
    m_desktop = desktop ? desktop : m_ownDesktop.get();
}

// Returns after the whole reload is done, with the list and grid filled and the selected field
// announced. Without sources it does nothing.
void VUKArbitrateRecordsViewController::displayContent()
{
    if (!m_model)
        return;
    // Read at every display and before the reload begins, so a changed preference takes effect the
    // next time the step is shown.
    m_model->setReviewMatchingFields(m_defaults->boolForKey(kVUKPreferencesIsReviewMatchingFields));
    if (!m_wait)
        m_wait = new VUKWaitArbitrationRecordsDialog(this);
    const qint64 total = m_model->beginReload();
    m_wait->setProgressMaximum(double(total));
    m_wait->setProgress(0.5);
    m_wait->showSheetForWindow(window());
    // One pair per slice; the window paints the progress between them.
    while (m_model->reloadStep()) {
        m_wait->setProgress(double(m_model->reloadProgress()));
        // User input is held back because the model is only partly loaded here; a click or key let
        // through could select or decide on unfinished records.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_model->finishReload();
    m_wait->hideDialog();
    showList();
    showGrid();
    selectedFieldChanged();
}

void VUKArbitrateRecordsViewController::hideContent()
{
    // The model is emptied but kept, so displayContent can load it again without another call of
    // setSources.
    if (m_model)
        m_model->clear();
    showList();
    showGrid();
}

// Makes the list show the record the model has selected; with no model, no selection or no
// matching row, the list's selection is cleared.
void VUKArbitrateRecordsViewController::showList()
{
    // Without the flag, setting the current row would come back through listSelectionChanged,
    // which selects the record and calls this method again.
    m_updating = true;
    const QModelIndex current
        = m_model && m_model->hasSelection() ? m_listModel->indexForRecord(m_model->currentRecord()) : QModelIndex();
    if (current.isValid()) {
        m_list->selectionModel()->setCurrentIndex(
            current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollTo(current);
    } else {
        m_list->selectionModel()->clearSelection();
    }
    m_updating = false;
}

// A reset makes the tree view forget spanned rows and open sections, so both are set again each
// time, and then the list's width is fitted to the new contents.
void VUKArbitrateRecordsViewController::listReset()
{
    // Section rows span the list; every section is open.
    for (int s = 0; s < m_listModel->rowCount(); ++s)
        m_list->setFirstColumnSpanned(s, QModelIndex(), true);
    m_list->expandAll();
    fitList();
}

// Gives the list the width its contents need, up to half of the splitter. Runs after a list reset
// and when the splitter is resized.
void VUKArbitrateRecordsViewController::fitList()
{
    const QList<int> sizes = m_split->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // A width the user has dragged is left alone. The total is 0 while the splitter has not been
    // laid out, and then there is nothing to share.
    if (m_splitMoved || total <= 0)
        return;
    // Room for the frame on both sides and for the scroll bar, shown or not, so that its
    // appearance does not cut into the columns.
    int wanted = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < m_listModel->columnCount(); ++column)
        wanted += m_list->header()->sectionSize(column);
    // With a total of 900, a wanted width of 300 gives 300 and 600, while a wanted width of 600 is
    // cut to 450 and 450.
    const int list = std::min(wanted, total / 2);
    m_split->setSizes({list, total - list});
}

// Reloads the grid first and then selects the model's cell in it. The commands are checked last
// because their rules read the model's selection and values.
void VUKArbitrateRecordsViewController::showGrid()
{
    m_updating = true;
    m_grid->reloadData();
    selectModelCell();
    m_updating = false;
    validateCommands();
}

void VUKArbitrateRecordsViewController::selectModelCell()
{
    if (!m_model || m_model->selectedRow() < 0 || m_model->selectedRow() >= m_gridModel->rowCount())
        return;
    // The old value is saved and put back because showGrid calls this with the flag raised and
    // goes on needing it, while the key handlers call it with the flag down.
    const bool updating = std::exchange(m_updating, true);
    m_grid->selectCell(std::uint64_t(m_model->selectedRow()), std::uint64_t(m_model->selectedColumn()), false);
    m_updating = updating;
}

void VUKArbitrateRecordsViewController::listSelectionChanged()
{
    if (m_updating || !m_model)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    // A negative number stands for no record, either because nothing is selected or because the
    // row is not a record's. The model then keeps its current record.
    const qint64 record = selected.isEmpty() ? -1 : VUKArbitrationRecordListModel::recordForIndex(selected.first());
    if (record < 0)
        return;
    m_model->selectRecord(record);
    showList();
    showGrid();
    selectedFieldChanged();
}

// ---- The grid's delegate ------------------------------------------------------------------------

void VUKArbitrateRecordsViewController::selectionDidChange(VUKGridView *)
{
    if (m_updating || !m_model)
        return;
    const VUKGridCellIndex cell = m_grid->selectedCellIndex();
    if (cell.isNone() || cell.row >= std::uint64_t(m_gridModel->rowCount()))
        return;
    // Cleared at each new selection so that a mark left by an earlier label cell cannot swallow a
    // later click on a keyer's value.
    m_skipClick = false;
    m_updating = true;
    m_model->selectCell(qint64(cell.row), int(cell.column));
    m_updating = false;
    // The label cell gives way to keyer A's.
    if (cell.column == std::uint64_t(Row::Label)) {
        // The model's selection now lies on keyer A's cell, so the click that led here would make
        // gridClicked accept keyer A's value. The mark makes it pass over that one click.
        m_skipClick = true;
        selectModelCell();
    }
    validateCommands();
    selectedFieldChanged();
}

void VUKArbitrateRecordsViewController::selectedFieldChanged()
{
    // Sent even when no field is selected, so the help can follow. Rectangles are sent only for a
    // selected row.
    Q_EMIT fieldHelpChanged();
    // The page marks the selected field wherever the selection came from:
    // the mouse, the keys or a move to the next field needing attention.
    if (m_model && m_model->selectedRow() >= 0) {
        const auto [rectA, rectB] = m_model->focusRectsForSelectedRow();
        Q_EMIT focusRectsChanged(rectA, rectB);
    }
}

// A click on a keyer's value accepts it as the decision; a click in the arbitrator's column just
// sends the rectangles again. The column comes from the model, which selectionDidChange has
// already updated.
void VUKArbitrateRecordsViewController::gridClicked()
{
    // The mark is used up here even if one of the checks below ends the method.
    const bool skip = std::exchange(m_skipClick, false);
    if (skip || !m_model || m_gridModel->rowCount() == 0 || m_model->selectedRow() < 0)
        return;
    const int column = m_model->selectedColumn();
    if (column == Row::KeyerA || column == Row::KeyerB) {
        m_model->acceptKeyer(column, true);
        afterDecision();
    } else if (column == Row::Arbitrator) {
        const auto [rectA, rectB] = m_model->focusRectsForSelectedRow();
        Q_EMIT focusRectsChanged(rectA, rectB);
    }
}

// Only the arbitrator's column can be edited. One cell delegate serves all its rows, so the
// settings and validator of the row about to be edited are put in before the answer lets the grid
// open an editor.
std::optional<bool> VUKArbitrateRecordsViewController::shouldEditCell(
    VUKGridView *, std::uint64_t row, std::uint64_t column)
{
    if (!m_model || column != std::uint64_t(Row::Arbitrator) || row >= std::uint64_t(m_gridModel->rowCount()))
        return false;
    // The editor follows the field's configuration.
    m_cell->setSettings(VUKArbitrationGridModel::entryControlSettings(m_model->editorSettings(qint64(row))));
    m_cell->setKeyingValidator(&m_model->validator());
    m_model->selectCell(qint64(row), Row::Arbitrator);
    m_model->beginEditing(qint64(row));
    return true;
}

// Tab and Return ask the model for different moves. Another key leaves the model's selection as it
// is and shows it in the grid again.
bool VUKArbitrateRecordsViewController::navigateToNextFieldWithEvent(VUKGridView *, QKeyEvent *event)
{
    if (!m_model)
        return false;
    if (event->key() == Qt::Key_Tab)
        applyKeyMove(m_model->tabForward());
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        applyKeyMove(m_model->returnDown());
    else
        selectModelCell();
    return true;
}

bool VUKArbitrateRecordsViewController::navigateToPrevFieldWithEvent(VUKGridView *, QKeyEvent *)
{
    if (!m_model)
        return false;
    applyKeyMove(m_model->tabBackward());
    return true;
}

// Carries out what the model decided for a key. The move to the next record goes through
// navigateNext, which redraws and announces by itself; an ordinary move has to do both here.
void VUKArbitrateRecordsViewController::applyKeyMove(VUKArbitrateRecordsModel::KeyMove move)
{
    using Move = VUKArbitrateRecordsModel::KeyMove;
    if (move == Move::NavigateNext) {
        navigateNext();
    } else if (move == Move::LeaveGrid) {
        // The reason tells the receiving widget that focus arrived by tabbing backwards, as it
        // would from an ordinary widget.
        if (QWidget *previous = m_grid->previousInFocusChain())
            previous->setFocus(Qt::BacktabFocusReason);
    } else {
        selectModelCell();
        validateCommands();
        selectedFieldChanged();
    }
}

bool VUKArbitrateRecordsViewController::clearFieldWithEvent(VUKGridView *, QKeyEvent *)
{
    // Delete and Backspace clear the arbitrator's field, as the command does.
    validateCommands();
    // The state was refreshed just above, so on a keyer's cell, where the command's rule fails,
    // the key changes nothing.
    if (m_clearField->isEnabled())
        m_clearField->trigger();
    return true;
}

bool VUKArbitrateRecordsViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_split && event->type() == QEvent::Resize)
        fitList();
    if (watched == m_grid && event->type() == QEvent::ShortcutOverride)
        validateCommands();
    // Applies only when the window has supplied its menu. Returning true ends the event here, so
    // no second menu opens for it.
    if ((watched == m_grid || watched == m_grid->viewport()) && event->type() == QEvent::ContextMenu && m_contextMenu) {
        validateCommands();
        m_contextMenu(m_grid->contextMenuPosition(*static_cast<QContextMenuEvent *>(event)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Finishing the edit can call askToKeepInvalid before it returns. That is why m_navigateAfterEdit
// is raised beforehand and m_askingToKeep is looked at afterwards.
bool VUKArbitrateRecordsViewController::navigateOnDidEndEditWithEvent(VUKGridView *grid, QKeyEvent *)
{
    // The edit ends first (its value validated and stored); unless that
    // asks whether to keep an invalid value, the view moves on.
    m_navigateAfterEdit = true;
    grid->finishEditing();
    if (!m_askingToKeep)
        goToNextInvalidField();
    // Can be lowered while the question is still open, because askToKeepInvalid took its own copy.
    m_navigateAfterEdit = false;
    return true;
}

// ---- Questions and notices ------------------------------------------------------------------------

void VUKArbitrateRecordsViewController::openPrompt(const VUKPrompts::Alert &alert, VUKPrompts::QuestionEnd end)
{
    m_question = m_prompts.beginQuestion(this, alert, this, std::move(end));
}

void VUKArbitrateRecordsViewController::askToKeepInvalid(int row)
{
    if (!m_model || row < 0 || row >= m_model->rows().size())
        return;
    // Stays raised until the answer arrives. Meanwhile performCommand refuses to act and the end
    // of an edit does not move on.
    m_askingToKeep = true;
    VUKPrompts::Alert question;
    question.icon = VUKPrompts::Icon::Question;
    question.windowTitle = VUKBundle::text("Question");
    // The cell's tool tip text takes the place of the "%@" in the question.
    question.text
        = VUKBundle::text("AskAccept").replace(QStringLiteral("%@"), m_model->rows().at(row).arbitrator.toolTip());
    question.alternateButton = QString();
    // Copied now because the member is lowered again when the edit's handler returns, which may be
    // before the answer.
    const bool moveOn = m_navigateAfterEdit;
    openPrompt(question, [this, row, moveOn](VUKPrompts::Answer answer, bool) {
        m_askingToKeep = false;
        // The sources may have been taken away while the question was open.
        if (!m_model)
            return;
        // An answer other than the default button counts as not keeping the value.
        const bool keep = answer == VUKPrompts::Answer::Default;
        m_model->keepInvalidValue(row, keep);
        if (keep && moveOn)
            goToNextInvalidField();
        else
            showGrid();
    });
}

// Shown when the model has nothing left but the submission and the user has not chosen to skip the
// question.
void VUKArbitrateRecordsViewController::askToSubmit()
{
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Question;
    alert.windowTitle = VUKBundle::text("SubmitArbitrateTitle");
    alert.text = VUKBundle::text("SubmitArbitrateTitle");
    alert.informativeText = VUKBundle::text("SubmitArbitrateMessage");
    alert.defaultButton = VUKBundle::text("ContinueButton");
    alert.alternateButton = QString();
    alert.suppressionBox = true;
    openPrompt(alert, [this](VUKPrompts::Answer answer, bool suppress) {
        // The box counts whatever the answer: the next finished set is
        // submitted without asking.
        if (suppress) {
            m_defaults->setObject(SubmitCloseKey, true);
            m_defaults->synchronize();
        }
        // Submits on the default button alone. The signal carries Submitted, as it does when
        // navigateNext submits without asking, so listeners need one path for both.
        if (answer == VUKPrompts::Answer::Default && m_model) {
            m_model->autosubmit();
            Q_EMIT documentFinished(VUKArbitrateRecordsModel::NextStep::Submitted);
        }
    });
}

// Shows the text stored under the key and remembers the key. The "do not show again" box appears
// only when a suppression key is given, and ticking it stores true under that key.
void VUKArbitrateRecordsViewController::showNotice(const QString &key, const QString &suppressionKey)
{
    m_lastNoticeKey = key;
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = VUKBundle::text("Information");
    alert.text = VUKBundle::text("Information");
    alert.informativeText = VUKBundle::text(key.toLatin1());
    alert.suppressionBox = !suppressionKey.isEmpty();
    openPrompt(alert, [this, suppressionKey](VUKPrompts::Answer, bool suppress) {
        if (suppress)
            m_defaults->setObject(suppressionKey, true);
    });
}

void VUKArbitrateRecordsViewController::showNavigation(const VUKArbitrateRecordsModel::NavigationResult &result)
{
    showList();
    showGrid();
    selectedFieldChanged();
    // At most one notice is shown: the model's own goes before the one about a changed record.
    if (!result.noticeKey.isEmpty())
        showNotice(result.noticeKey);
    else if (result.recordChanged && !m_defaults->boolForKey(NoChangeRecShowKey))
        showNotice(QStringLiteral("ChangedRecords"), NoChangeRecShowKey);
}

void VUKArbitrateRecordsViewController::afterDecision()
{
    if (!m_model)
        return;
    // A decision can make the model move on by itself. The move is then shown with its notices;
    // otherwise redrawing the views is enough.
    if (const auto moved = m_model->takeNavigation()) {
        showNavigation(*moved);
        return;
    }
    showList();
    showGrid();
    selectedFieldChanged();
}

// ---- Navigation -------------------------------------------------------------------------------------

VUKArbitrateRecordsModel::NextStep VUKArbitrateRecordsViewController::navigateNext()
{
    using Step = VUKArbitrateRecordsModel::NextStep;
    // Without a model the document counts as incomplete, and no notice is shown.
    if (!m_model)
        return Step::DocumentIncomplete;
    // Read at each call, since the box may have been ticked after the last one. It has to be set
    // before the model's navigateNext, whose result depends on it.
    m_model->setSubmitWithoutAsking(m_defaults->boolForKey(SubmitCloseKey));
    const Step step = m_model->navigateNext();
    // The views are brought up to date before the result is handled, so a notice or question
    // appears over the current record.
    showList();
    showGrid();
    switch (step) {
    // Relies on the model having its last incomplete result set whenever it returns this step.
    case Step::DocumentIncomplete: showNotice(m_model->lastIncomplete()->explanationKey); break;
    case Step::NextDocument:
    case Step::Submitted: Q_EMIT documentFinished(step); break;
    case Step::AskToSubmit: askToSubmit(); break;
    case Step::SelectedRecord: break;
    }
    selectedFieldChanged();
    return step;
}

void VUKArbitrateRecordsViewController::goToNextInvalidField()
{
    if (m_model)
        showNavigation(m_model->navigateToInvalidCell(1));
}

void VUKArbitrateRecordsViewController::goToPrevInvalidField()
{
    if (m_model)
        showNavigation(m_model->navigateToInvalidCell(-1));
}

bool VUKArbitrateRecordsViewController::isLastSelectedRecord() const
{
    // Without a model the answer is true, as there is no record left to go to.
    return !m_model || m_model->isLastSelectedRecord();
}

QString VUKArbitrateRecordsViewController::contextHelpForSelectedCell() const
{
    return m_model ? m_model->contextHelpForSelectedCell() : QString();
}

// ---- Commands -----------------------------------------------------------------------------------------

QAction *VUKArbitrateRecordsViewController::addCommand(const QString &name, const QString &title,
    const QKeySequence &keys, void (VUKArbitrateRecordsViewController::*run)(), std::function<bool()> enabled)
{
    auto *action = new QAction(title, m_grid);
    action->setObjectName(name);
    action->setShortcut(keys);
    // The key works only while the grid itself has the focus; a window menu reaches the command
    // through performCommand instead.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, run);
    m_grid->addAction(action);
    // The actions, their rules and their keys are three lists matched by position, so the three
    // appends must stay together and in the same order.
    m_commands.append(action);
    m_commandRules.append(std::move(enabled));
    m_commandKeys.append(keys);
    return action;
}

QAction *VUKArbitrateRecordsViewController::command(const QString &name) const
{
    for (QAction *action : m_commands) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Runs the rule now instead of reading the action's state, which is only as recent as the last
// validateCommands. An unknown name gives position -1 and so false.
bool VUKArbitrateRecordsViewController::isCommandEnabled(const QString &name) const
{
    const qsizetype at = m_commands.indexOf(command(name));
    return at >= 0 && m_commandRules.at(at)();
}

// Returns the key kept at registration, not the action's shortcut, which is empty while the
// window's menu serves the commands.
QKeySequence VUKArbitrateRecordsViewController::commandShortcut(const QString &name) const
{
    const qsizetype at = m_commands.indexOf(command(name));
    return at >= 0 ? m_commandKeys.at(at) : QKeySequence();
}

bool VUKArbitrateRecordsViewController::performCommand(const QString &name)
{
    QAction *action = command(name);
    if (!action)
        return false;
    // A key of the window's menus reaches the command while the field's
    // editor is open: the typed value is stored before the command acts.
    m_grid->finishEditing();
    // Ending the edit may have opened the question about an invalid value, and the command must
    // not act on a field still waiting for that answer. The rule is checked after the edit because
    // the stored value can change it.
    if (m_askingToKeep || !isCommandEnabled(name))
        return false;
    action->trigger();
    return true;
}

void VUKArbitrateRecordsViewController::setContextMenu(VUKModeCommands::ContextMenu popUp)
{
    m_contextMenu = std::move(popUp);
    const bool windowServes = bool(m_contextMenu);
    // Two active shortcuts with the same key are ambiguous to Qt and neither runs, so the actions
    // give up theirs while the window's menu has them. An empty function brings the kept keys
    // back.
    for (qsizetype i = 0; i < m_commands.size(); ++i)
        m_commands.at(i)->setShortcut(windowServes ? QKeySequence() : m_commandKeys.at(i));
    // With the default policy Qt does not build a menu from the actions, which leaves the event to
    // eventFilter and the window's menu.
    m_grid->setContextMenuPolicy(windowServes ? Qt::DefaultContextMenu : Qt::ActionsContextMenu);
}

// Brings the actions' enabled states in line with the model's selection and the clipboard as they
// are now.
void VUKArbitrateRecordsViewController::validateCommands()
{
    for (qsizetype i = 0; i < m_commands.size(); ++i)
        m_commands.at(i)->setEnabled(m_commandRules.at(i)());
}

void VUKArbitrateRecordsViewController::acceptField()
{
    if (m_model)
        m_model->acceptField();
    afterDecision();
}

void VUKArbitrateRecordsViewController::acceptFieldA()
{
    // An edit in progress ends first, so that its value is not lost.
    m_grid->finishEditing();
    if (m_model)
        m_model->acceptKeyer(Row::KeyerA);
    afterDecision();
}

void VUKArbitrateRecordsViewController::acceptFieldB()
{
    m_grid->finishEditing();
    if (m_model)
        m_model->acceptKeyer(Row::KeyerB);
    afterDecision();
}

// Like accepting a value, marking a field is a decision, so it ends in afterDecision, which also
// shows a move the model may have made.
void VUKArbitrateRecordsViewController::markFieldBlank()
{
    if (m_model)
        m_model->markCell(VUKFieldEntry::MarkedBlank);
    afterDecision();
}

void VUKArbitrateRecordsViewController::markFieldIllegible()
{
    if (m_model)
        m_model->markCell(VUKFieldEntry::MarkedIllegible);
    afterDecision();
}

void VUKArbitrateRecordsViewController::copy()
{
    const QString text = m_model ? m_model->copySelected() : QString();
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty())
        m_desktop->setClipboardText(text);
    // The clipboard may have just received its first text, which can enable paste.
    validateCommands();
}

void VUKArbitrateRecordsViewController::cut()
{
    const QString text = m_model ? m_model->cutSelected() : QString();
    if (!text.isEmpty())
        m_desktop->setClipboardText(text);
    showGrid();
}

void VUKArbitrateRecordsViewController::paste()
{
    // The clipboard is asked again because its contents may have changed since the command was
    // enabled.
    if (m_model && m_desktop->clipboardHasText())
        m_model->pasteIntoSelected(m_desktop->clipboardText());
    showGrid();
}

// Clearing, like cut, paste and revert, redraws the grid and stays on the field; it does not go
// through afterDecision as accepting and marking do.
void VUKArbitrateRecordsViewController::clearField()
{
    if (m_model)
        m_model->clearField();
    showGrid();
}

void VUKArbitrateRecordsViewController::clearRecord()
{
    if (m_model)
        m_model->clearRecord();
    showGrid();
}

void VUKArbitrateRecordsViewController::revertToOriginalValue()
{
    if (m_model)
        m_model->revertToOriginalValue();
    showGrid();
}

void VUKArbitrateRecordsViewController::showHandwritingSample()
{
    m_desktop->showHandwritingPalette();
    // Does nothing without a records model, so the command can stay enabled at all times.
    goToNextInvalidField();
}
