#include "VUKArbitrateRecordsViewController.h"

#include "VUKArbitrationRecordListModel.h"
#include "VUKArbitrationStrings.h"
#include "VUKWaitArbitrationRecordsDialog.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTreeView>

namespace {

QString fieldText(const VUKFieldEntry &entry)
{
    if (entry.markedState() == VUKFieldEntry::MarkedIllegible)
        return VUKArbitrationLocalized("Illegible");
    if (entry.markedState() == VUKFieldEntry::MarkedBlank)
        return VUKArbitrationLocalized("Blank");
    return entry.value();
}

} // namespace

VUKArbitrateRecordsViewController::VUKArbitrateRecordsViewController(QWidget *parent)
    : QWidget(parent),
      m_listModel(new VUKArbitrationRecordListModel(this)),
      m_list(new QTreeView),
      m_grid(new QTableWidget(0, 4))
{
    m_list->setModel(m_listModel);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnWidth(VUKArbitrationRecordListModel::IconColumn, 24);
    m_grid->setHorizontalHeaderLabels({QString(), VUKArbitrationLocalized("MatchKeyerA"),
        VUKArbitrationLocalized("MatchKeyerB"), VUKArbitrationLocalized("Arbitrator")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_list);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_grid->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    using Self = VUKArbitrateRecordsViewController;
    addCommand(VUKArbitrationLocalized("ArbitrateAcceptField"), {}, &Self::acceptField);
    addCommand(VUKArbitrationLocalized("ArbitrateAcceptA"), {}, &Self::acceptFieldA);
    addCommand(VUKArbitrationLocalized("ArbitrateAcceptB"), {}, &Self::acceptFieldB);
    addCommand(VUKArbitrationLocalized("Blank"), {}, &Self::markFieldBlank);
    addCommand(VUKArbitrationLocalized("Illegible"), {}, &Self::markFieldIllegible);
    addCommand(VUKArbitrationLocalized("ArbitrateNextInvalid"), {}, &Self::goToNextInvalidField);
    addCommand(VUKArbitrationLocalized("ArbitratePrevInvalid"), {}, &Self::goToPrevInvalidField);
    addCommand(VUKArbitrationLocalized("ArbitrateCut"), QKeySequence::Cut, &Self::cut);
    addCommand(VUKArbitrationLocalized("ArbitrateCopy"), QKeySequence::Copy, &Self::copy);
    addCommand(VUKArbitrationLocalized("ArbitratePaste"), QKeySequence::Paste, &Self::paste);
    addCommand(VUKArbitrationLocalized("ArbitrateClearField"), {}, &Self::clearField);
    addCommand(VUKArbitrationLocalized("ArbitrateClearRecord"), {}, &Self::clearRecord);

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &VUKArbitrateRecordsViewController::listSelectionChanged);
    connect(m_listModel, &QAbstractItemModel::modelReset, this, &VUKArbitrateRecordsViewController::listReset);
    connect(m_grid, &QTableWidget::cellClicked, this, &VUKArbitrateRecordsViewController::cellClicked);
    connect(m_grid, &QTableWidget::cellChanged, this, &VUKArbitrateRecordsViewController::cellChanged);
}

VUKArbitrateRecordsViewController::~VUKArbitrateRecordsViewController() = default;

void VUKArbitrateRecordsViewController::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData,
    VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    m_listModel->setRecordsModel(nullptr);
    m_model.reset();
    if (batchInfo && batchData && batchDataA && batchDataB && configData) {
        m_model
            = std::make_unique<VUKArbitrateRecordsModel>(*batchInfo, *batchData, *batchDataA, *batchDataB, *configData);
        m_model->setReviewMatchingFields(m_reviewMatchingFields);
        m_model->setSubmitWithoutAsking(m_submitWithoutAsking);
    }
    m_listModel->setRecordsModel(m_model.get());
}

void VUKArbitrateRecordsViewController::setReviewMatchingFields(bool on)
{
    m_reviewMatchingFields = on;
    if (m_model)
        m_model->setReviewMatchingFields(on);
}

void VUKArbitrateRecordsViewController::setSubmitWithoutAsking(bool on)
{
    m_submitWithoutAsking = on;
    if (m_model)
        m_model->setSubmitWithoutAsking(on);
}

void VUKArbitrateRecordsViewController::displayContent()
{
    if (!m_model)
        return;
    if (!m_wait)
        m_wait = new VUKWaitArbitrationRecordsDialog(this);
    const qint64 total = m_model->beginReload();
    m_wait->setProgressMaximum(double(total));
    m_wait->setProgress(0.5);
    m_wait->showSheetForWindow(window());
    // One pair per slice; the window paints the progress between them.
    while (m_model->reloadStep()) {
        m_wait->setProgress(double(m_model->reloadProgress()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_model->finishReload();
    m_wait->hideDialog();
    showList();
    showGrid();
    Q_EMIT fieldHelpChanged();
}

void VUKArbitrateRecordsViewController::hideContent()
{
    if (m_model)
        m_model->clear();
    showList();
    showGrid();
}

void VUKArbitrateRecordsViewController::showList()
{
    m_updating = true;
    m_listModel->sync();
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

void VUKArbitrateRecordsViewController::listReset()
{
    // Section rows span the list; every section is open.
    for (int s = 0; s < m_listModel->rowCount(); ++s)
        m_list->setFirstColumnSpanned(s, QModelIndex(), true);
    m_list->expandAll();
}

void VUKArbitrateRecordsViewController::showGrid()
{
    m_updating = true;
    const QList<VUKArbitrationGridRow> rows = m_model ? m_model->rows() : QList<VUKArbitrationGridRow>();
    m_grid->setRowCount(int(rows.size()));
    const QColor headerColor = palette().color(QPalette::Button);
    for (int r = 0; r < rows.size(); ++r) {
        const VUKArbitrationGridRow &row = rows.at(r);
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(fieldText(row.entry(c)));
            const bool editable = c == VUKArbitrationGridRow::Arbitrator;
            item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(m_model->cellBackground(r, c, editable, headerColor));
            if (c == VUKArbitrationGridRow::Label && row.keyersDisagree)
                item->setForeground(Qt::red);
            if (row.entry(c).markedState() != 0)
                item->setForeground(Qt::blue);
            if (c == VUKArbitrationGridRow::Arbitrator)
                item->setToolTip(row.arbitrator.toolTip());
            m_grid->setItem(r, c, item);
        }
    }
    selectModelCell();
    m_updating = false;
}

void VUKArbitrateRecordsViewController::selectModelCell()
{
    if (m_model && m_model->selectedRow() >= 0 && m_model->selectedRow() < m_grid->rowCount())
        m_grid->setCurrentCell(int(m_model->selectedRow()), m_model->selectedColumn());
}

void VUKArbitrateRecordsViewController::listSelectionChanged()
{
    if (m_updating || !m_model)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    const qint64 record = selected.isEmpty() ? -1 : VUKArbitrationRecordListModel::recordForIndex(selected.first());
    if (record < 0)
        return;
    m_model->selectRecord(record);
    showList();
    showGrid();
    Q_EMIT fieldHelpChanged();
}

void VUKArbitrateRecordsViewController::cellClicked(int row, int column)
{
    if (m_updating || !m_model)
        return;
    m_model->selectCell(row, column);
    if (column == VUKArbitrationGridRow::KeyerA || column == VUKArbitrationGridRow::KeyerB) {
        m_model->acceptKeyer(column, true);
        showGrid();
    } else if (column == VUKArbitrationGridRow::Arbitrator) {
        const auto [rectA, rectB] = m_model->focusRectsForSelectedRow();
        Q_EMIT focusRectsChanged(rectA, rectB);
    } else {
        selectModelCell();
    }
    Q_EMIT fieldHelpChanged();
}

void VUKArbitrateRecordsViewController::cellChanged(int row, int column)
{
    if (m_updating || !m_model || column != VUKArbitrationGridRow::Arbitrator)
        return;
    m_model->selectCell(row, column);
    const QString value = m_grid->item(row, column)->text();
    if (m_model->setArbitratorValue(row, value, true) == VUKArbitrateRecordsModel::EditOutcome::AskToKeepInvalid) {
        auto *box = new QMessageBox(QMessageBox::Question, VUKArbitrationLocalized("Question"),
            VUKArbitrationLocalized("AskAccept")
                .replace(QStringLiteral("%@"), m_model->rows().at(row).arbitrator.toolTip()),
            QMessageBox::Ok | QMessageBox::Cancel, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        connect(box, &QMessageBox::finished, this, [this, row](int result) {
            m_model->keepInvalidValue(row, result == QMessageBox::Ok);
            showGrid();
        });
        box->open();
    }
    QMetaObject::invokeMethod(this, &VUKArbitrateRecordsViewController::showGrid, Qt::QueuedConnection);
}

VUKArbitrateRecordsModel::NextStep VUKArbitrateRecordsViewController::navigateNext()
{
    if (!m_model)
        return VUKArbitrateRecordsModel::NextStep::DocumentIncomplete;
    const VUKArbitrateRecordsModel::NextStep step = m_model->navigateNext();
    showList();
    showGrid();
    switch (step) {
    case VUKArbitrateRecordsModel::NextStep::DocumentIncomplete:
        showNotice(m_model->lastIncomplete()->explanationKey);
        break;
    case VUKArbitrateRecordsModel::NextStep::NextDocument:
    case VUKArbitrateRecordsModel::NextStep::Submitted:
    case VUKArbitrateRecordsModel::NextStep::AskToSubmit: Q_EMIT documentFinished(step); break;
    case VUKArbitrateRecordsModel::NextStep::SelectedRecord: break;
    }
    Q_EMIT fieldHelpChanged();
    return step;
}

void VUKArbitrateRecordsViewController::showNavigation(const VUKArbitrateRecordsModel::NavigationResult &result)
{
    showList();
    showGrid();
    if (!result.noticeKey.isEmpty())
        showNotice(result.noticeKey);
    else if (result.recordChanged)
        showNotice(QStringLiteral("ChangedRecords"));
}

void VUKArbitrateRecordsViewController::showNotice(const QString &key)
{
    m_lastNoticeKey = key;
    auto *box = new QMessageBox(QMessageBox::Information, VUKArbitrationLocalized("Information"),
        VUKArbitrationLocalized("Information"), QMessageBox::Ok, this);
    box->setInformativeText(VUKArbitrationLocalized(key.toLatin1()));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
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
    return !m_model || m_model->isLastSelectedRecord();
}

QString VUKArbitrateRecordsViewController::contextHelpForSelectedCell() const
{
    return m_model ? m_model->contextHelpForSelectedCell() : QString();
}

void VUKArbitrateRecordsViewController::addCommand(
    const QString &title, const QKeySequence &keys, void (VUKArbitrateRecordsViewController::*run)())
{
    auto *action = new QAction(title, m_grid);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, run);
    m_grid->addAction(action);
    m_commands.append(action);
}

bool VUKArbitrateRecordsViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Keys reach the grid itself only while no cell is being edited (the
    // editor takes them then).
    if (watched != m_grid || event->type() != QEvent::KeyPress || !m_model)
        return QWidget::eventFilter(watched, event);
    using Move = VUKArbitrateRecordsModel::KeyMove;
    const int key = static_cast<QKeyEvent *>(event)->key();
    Move move;
    if (key == Qt::Key_Tab)
        move = m_model->tabForward();
    else if (key == Qt::Key_Backtab)
        move = m_model->tabBackward();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        move = m_model->returnDown();
    else
        return QWidget::eventFilter(watched, event);
    if (move == Move::NavigateNext)
        navigateNext();
    else if (move == Move::LeaveGrid)
        m_grid->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
    else
        selectModelCell();
    return true;
}

void VUKArbitrateRecordsViewController::acceptField()
{
    if (m_model)
        m_model->acceptField();
    showGrid();
}

void VUKArbitrateRecordsViewController::acceptFieldA()
{
    if (m_model)
        m_model->acceptKeyer(VUKArbitrationGridRow::KeyerA);
    showGrid();
}

void VUKArbitrateRecordsViewController::acceptFieldB()
{
    if (m_model)
        m_model->acceptKeyer(VUKArbitrationGridRow::KeyerB);
    showGrid();
}

void VUKArbitrateRecordsViewController::markFieldBlank()
{
    if (m_model)
        m_model->markCell(VUKFieldEntry::MarkedBlank);
    showGrid();
}

void VUKArbitrateRecordsViewController::markFieldIllegible()
{
    if (m_model)
        m_model->markCell(VUKFieldEntry::MarkedIllegible);
    showGrid();
}

void VUKArbitrateRecordsViewController::copy()
{
    const QString text = m_model ? m_model->copySelected() : QString();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void VUKArbitrateRecordsViewController::cut()
{
    const QString text = m_model ? m_model->cutSelected() : QString();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    showGrid();
}

void VUKArbitrateRecordsViewController::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (m_model && !text.isNull())
        m_model->pasteIntoSelected(text);
    showGrid();
}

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
