#include "VUKSetFormTypeModeController.h"

#include "VUKArbitrationStrings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

VUKSetFormTypeModeController::VUKSetFormTypeModeController(QWidget *parent)
    : QWidget(parent), m_table(new QTableWidget(0, 6)), m_next(new QPushButton)
{
    m_table->setHorizontalHeaderLabels({VUKArbitrationLocalized("Image"), QString(), QString(),
        VUKArbitrationLocalized("MatchKeyerA"), VUKArbitrationLocalized("MatchKeyerB"), QString()});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnHidden(2, true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_next, 0, Qt::AlignRight);
    connect(m_table, &QTableWidget::cellClicked, this, &VUKSetFormTypeModeController::cellClicked);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (previousRow >= 0 && previousRow != row)
            rowLeft(previousRow);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_model)
            Q_EMIT nextModeSelected(m_model->navigateNext());
    });
}

VUKSetFormTypeModeController::~VUKSetFormTypeModeController() = default;

void VUKSetFormTypeModeController::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData,
    VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    m_model.reset();
    if (batchInfo && batchData && batchDataA && batchDataB && configData)
        m_model = std::make_unique<VUKSetFormTypeModel>(*batchInfo, *batchData, *batchDataA, *batchDataB, *configData);
}

void VUKSetFormTypeModeController::displayContent()
{
    if (!m_model)
        return;
    m_model->reload(m_reviewMatchingForms);
    showRows();
}

void VUKSetFormTypeModeController::showRows()
{
    const qint64 count = m_model->documentCount();
    m_table->setRowCount(int(count));
    const QStringList choices = m_model->sortedDisplayTexts();
    for (int r = 0; r < count; ++r) {
        const qint64 image = r + 1;
        const QColor colour = m_model->isMismatch(image) ? Qt::red : palette().color(QPalette::Text);
        const auto cell = [&](int column, const QString &text) {
            auto *item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setForeground(colour);
            m_table->setItem(r, column, item);
        };
        cell(ImageColumn, QStringLiteral("%1 %2").arg(VUKArbitrationLocalized("Image")).arg(image));
        cell(MismatchColumn, m_model->isMismatch(image) ? QStringLiteral("!") : QString());
        cell(KeyerAColumn, m_model->displayTextForType(m_model->keyerType(1, image)));
        cell(KeyerBColumn, m_model->displayTextForType(m_model->keyerType(2, image)));
        auto *choice = new QComboBox;
        choice->addItems(choices);
        choice->setCurrentText(m_model->displayTextForType(m_model->arbitratorType(image)));
        connect(choice, &QComboBox::textActivated, this, [this, image](const QString &text) {
            m_model->setArbitratorDisplayType(image, text);
            updateNextButton();
        });
        m_table->setCellWidget(r, ArbitratorColumn, choice);
    }
    updateNextButton();
}

void VUKSetFormTypeModeController::cellClicked(int row, int column)
{
    if (!m_model || (column != KeyerAColumn && column != KeyerBColumn))
        return;
    if (m_model->takeKeyerType(row + 1, column == KeyerAColumn ? 1 : 2))
        showRows();
}

void VUKSetFormTypeModeController::updateNextButton()
{
    m_next->setText(VUKArbitrationLocalized(m_model->nextButtonTitleKey().toLatin1()));
    m_next->setEnabled(m_model->hasNoUndefinedData());
    Q_EMIT arbitrateModeEnabled(!m_model->canSubmit() && m_model->hasNoUndefinedData());
}

void VUKSetFormTypeModeController::rowLeft(int previousRow)
{
    if (!m_model || !m_showRejectionNotice)
        return;
    m_lastRejection = m_model->rejectionMessage(previousRow + 1);
    if (m_lastRejection.isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Information, VUKArbitrationLocalized("RejectTitle"),
        VUKArbitrationLocalized("RejectTitle"), QMessageBox::Ok, this);
    box->setInformativeText(m_lastRejection);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
