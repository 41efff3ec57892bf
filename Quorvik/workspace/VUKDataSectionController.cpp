#include "VUKDataSectionController.h"

#include "VUKBundle.h"
#include "VUKDataSectionGridModel.h"
#include "VUKGridTextFieldCell.h"
#include "VUKGridView.h"
#include "VUKStringFormat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString localized(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}

} // namespace

VUKDataSectionController::VUKDataSectionController(
    VUKDataSection &section, VUKValidator *validator, VUKUserDefaults *defaults, QObject *parent)
    : QObject(parent), m_section(section), m_validator(validator), m_defaults(defaults)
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
    auto *bar = new QHBoxLayout;
    m_previousInvalid = new QToolButton(m_view);
    m_previousInvalid->setArrowType(Qt::LeftArrow);
    m_nextInvalid = new QToolButton(m_view);
    m_nextInvalid->setArrowType(Qt::RightArrow);
    m_status = new QLabel(m_view);
    bar->addWidget(m_previousInvalid);
    bar->addWidget(m_nextInvalid);
    bar->addWidget(m_status, 1);
    layout->addLayout(bar);

    m_headerModel = std::make_unique<VUKDataSectionGridModel>(section, VUKDataSection::HeaderGrid);
    m_detailsModel = std::make_unique<VUKDataSectionGridModel>(section, VUKDataSection::DetailsGrid);
    for (VUKGridView *grid : {m_headerGrid, m_detailsGrid}) {
        grid->setModel(grid == m_headerGrid ? m_headerModel.get() : m_detailsModel.get());
        grid->setHeaderColumnIdentifier(VUKDataSectionGridModel::HeaderColumnIdentifier);
        grid->setGridViewDelegate(this);
        grid->verticalHeader()->hide();
    }

    connect(m_previousInvalid, &QToolButton::clicked, &section, &VUKDataSection::goToPrevInvalidField);
    connect(m_nextInvalid, &QToolButton::clicked, &section, &VUKDataSection::goToNextInvalidField);
    connect(&section, &VUKDataSection::currentCellMoved, this, &VUKDataSectionController::showCell);
    connect(&section, &VUKDataSection::validationErrorsCountChanged, this, &VUKDataSectionController::updateStatus);
    connect(&section, &VUKDataSection::acceptSameValueOffered, this, &VUKDataSectionController::offerAcceptSameValue);
    connect(&section, &VUKDataSection::storeFailed, this, &VUKDataSectionController::tellStoreFailed);
    connect(&section, &VUKDataSection::wantsNextSection, this, &VUKDataSectionController::wantsNextSection);
    connect(&section, &VUKDataSection::wantsPrevSection, this, &VUKDataSectionController::wantsPrevSection);
}

VUKDataSectionController::~VUKDataSectionController()
{
    // The grids must not call back into a controller being destroyed.
    if (m_headerGrid && m_view)
        m_headerGrid->setGridViewDelegate(nullptr);
    if (m_detailsGrid && m_view)
        m_detailsGrid->setGridViewDelegate(nullptr);
    delete m_view;
}

VUKGridView *VUKDataSectionController::grid(VUKDataSection::Grid which) const
{
    if (which == VUKDataSection::HeaderGrid)
        return m_headerGrid;
    if (which == VUKDataSection::DetailsGrid)
        return m_detailsGrid;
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
    if (visual >= std::uint64_t(shown->horizontalHeader()->count()))
        return -1;
    return shown->horizontalHeader()->logicalIndex(int(visual));
}

void VUKDataSectionController::reloadData()
{
    m_section.reload();
    prepareGrid(VUKDataSection::HeaderGrid);
    prepareGrid(VUKDataSection::DetailsGrid);
    m_headerGrid->setVisible(m_section.hasHeaderFields());
    m_detailsGrid->setVisible(m_section.hasDetailsFields());
    updateStatus(m_section.validationErrorsCount());
}

void VUKDataSectionController::prepareGrid(VUKDataSection::Grid which)
{
    VUKGridView *shown = grid(which);
    const QList<VUKDataSection::Column> &columns = m_section.columns(which);
    for (int c = 0; c < columns.size(); ++c) {
        auto *cell = new VUKGridTextFieldCell(shown, m_defaults);
        cell->setSettings(columns.at(c).settings);
        cell->setKeyingValidator(m_validator);
        if (QAbstractItemDelegate *old = shown->itemDelegateForColumn(c + 1))
            old->deleteLater();
        shown->setItemDelegateForColumn(c + 1, cell);
    }
    shown->reloadData();
    if (which == VUKDataSection::HeaderGrid) {
        const int height = shown->horizontalHeader()->sizeHint().height()
            + shown->verticalHeader()->defaultSectionSize() + 2 * shown->frameWidth() + 2;
        shown->setFixedHeight(height);
    }
}

// ---- From the grids to the section ---------------------------------------------------

bool VUKDataSectionController::navigateToNextFieldWithEvent(VUKGridView *shown, QKeyEvent *)
{
    if (gridOf(shown) == VUKDataSection::NoGrid)
        return false;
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
    if (which == VUKDataSection::NoGrid || logical < 1 || !m_section.isEditable(which, logical))
        return false;
    m_section.beginEditing({which, qint64(row), logical});
    return true;
}

void VUKDataSectionController::selectionDidChange(VUKGridView *shown)
{
    const VUKDataSection::Grid which = gridOf(shown);
    if (which == VUKDataSection::NoGrid || m_moving)
        return;
    const VUKGridCellIndex current = shown->selectedCellIndex();
    if (current.row == VUKGridCellIndex::none().row || current.column == VUKGridCellIndex::none().column)
        return;
    QList<VUKDataSection::Cell> cells;
    for (const VUKGridCellIndex &index : shown->selectedCellIndexes().indexesValues())
        cells.append({which, qint64(index.row), logicalColumn(shown, index.column)});
    m_section.setSelection({which, qint64(current.row), logicalColumn(shown, current.column)}, cells);
    // The other grid lets its selection go.
    if (VUKGridView *other
        = grid(which == VUKDataSection::HeaderGrid ? VUKDataSection::DetailsGrid : VUKDataSection::HeaderGrid)) {
        m_moving = true;
        other->deselectAll();
        m_moving = false;
    }
    if (const VUKFieldEntry *entry = m_section.selectedEntry())
        Q_EMIT selectionDidChangeToFocusRect(entry->focusRect(), entry->coordinate());
}

// ---- From the section to the grids -----------------------------------------------------

void VUKDataSectionController::showCell(VUKDataSection::Cell cell)
{
    VUKGridView *shown = grid(cell.grid);
    if (!shown)
        return;
    m_moving = true;
    if (VUKGridView *other
        = grid(cell.grid == VUKDataSection::HeaderGrid ? VUKDataSection::DetailsGrid : VUKDataSection::HeaderGrid))
        other->deselectAll();
    shown->reloadData();
    const int visual = shown->horizontalHeader()->visualIndex(int(cell.column));
    if (visual >= 0)
        shown->selectCell(std::uint64_t(cell.row), std::uint64_t(visual), false);
    m_moving = false;
    shown->setFocus(Qt::TabFocusReason);
    if (const VUKFieldEntry *entry = m_section.selectedEntry())
        Q_EMIT selectionDidChangeToFocusRect(entry->focusRect(), entry->coordinate());
}

void VUKDataSectionController::updateStatus(qint64 count)
{
    m_status->setText(VUKStringFormat::format(localized("NumInvalid"), {count}));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, count < 1 ? QColor(Qt::black) : VUKDataSectionGridModel::darkInvalidColor());
    m_status->setPalette(palette);
}

void VUKDataSectionController::offerAcceptSameValue(const QString &value, qint64 dataColumn)
{
    auto *box = new QMessageBox(QMessageBox::Question, localized("AreYouSure"),
        VUKStringFormat::format(localized("ConfirmValidateAll"), {value}), QMessageBox::NoButton, m_view);
    QPushButton *ok = box->addButton(localized("OKButton"), QMessageBox::AcceptRole);
    box->addButton(localized("CancelButton"), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("AcceptSameValueBox"));
    connect(box, &QMessageBox::buttonClicked, this, [this, box, value, dataColumn](QAbstractButton *button) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole)
            m_section.acceptSameValue(value, dataColumn);
    });
    box->open();
}

void VUKDataSectionController::tellStoreFailed()
{
    auto *box = new QMessageBox(
        QMessageBox::Warning, QString(), localized("CannotStoreSectionValue"), QMessageBox::Ok, m_view);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("StoreFailedBox"));
    box->open();
}
