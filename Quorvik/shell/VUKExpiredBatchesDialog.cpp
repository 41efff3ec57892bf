/*
 * Shows the expired sets in a table and passes every row operation on to the model, so the dialog
 * keeps no copy of the rows that could fall out of step.
 */
#include "VUKExpiredBatchesDialog.h"

#include "VUKExpiredBatchesModel.h"

#include "ui_ExpiredBatches.h"

#include <QHeaderView>

VUKExpiredBatchesDialog::VUKExpiredBatchesDialog(QWidget *parent)
    : VUKSheetDialog(parent), m_ui(std::make_unique<Ui::ExpiredBatches>())
{
    m_ui->setupUi(this);
    // setModel() takes no ownership; the dialog deletes the model as its parent.
    m_model = new VUKExpiredBatchesModel(this);
    m_ui->expiredBatchesTable->setModel(m_model);
    m_ui->expiredBatchesTable->horizontalHeader()->setStretchLastSection(true);
    m_ui->expiredBatchesTable->verticalHeader()->hide();
    connect(m_ui->closeButton, &QPushButton::clicked, this, &VUKExpiredBatchesDialog::closeDialog);
    m_ui->closeButton->setDefault(true);
}

// Defined here because the unique_ptr needs the complete Ui::ExpiredBatches to delete it.
VUKExpiredBatchesDialog::~VUKExpiredBatchesDialog() = default;

void VUKExpiredBatchesDialog::addExpiredBatch(const QString &batchName, const QString &projectName)
{
    m_model->addExpiredBatch(batchName, projectName);
}

void VUKExpiredBatchesDialog::cleanExpiredBatches()
{
    m_model->cleanExpiredBatches();
}

QList<QVariantMap> VUKExpiredBatchesDialog::expiredBatches() const
{
    return m_model->expiredBatches();
}

QTableView *VUKExpiredBatchesDialog::tableView() const
{
    return m_ui->expiredBatchesTable;
}
