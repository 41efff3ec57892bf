#pragma once

#include "VUKSheetDialog.h"

#include <QList>
#include <QVariantMap>

#include <memory>

class QTableView;
class VUKExpiredBatchesModel;
namespace Ui {
class ExpiredBatches;
}

// Lists the image sets that were removed from the computer because they
// expired (set name and project name per row). OK ends it with 1 whether it
// runs as a sheet or modally; otherwise it just closes.
class VUKExpiredBatchesDialog : public VUKSheetDialog {
    Q_OBJECT

public:
    explicit VUKExpiredBatchesDialog(QWidget *parent = nullptr);
    ~VUKExpiredBatchesDialog() override;

    void addExpiredBatch(const QString &batchName, const QString &projectName);
    void cleanExpiredBatches();
    // Rows with the keys "ImageSetId" and "ProjectName".
    QList<QVariantMap> expiredBatches() const;

    void closeDialog() { endWithCode(1); }
    void reject() override { closeDialog(); }

    VUKExpiredBatchesModel *model() const { return m_model; }
    QTableView *tableView() const;

private:
    std::unique_ptr<Ui::ExpiredBatches> m_ui;
    VUKExpiredBatchesModel *m_model = nullptr;
};
