#pragma once

#include <QDialog>

#include <memory>

class QLabel;
namespace Ui {
class AboutPanel;
}

// The About panel: the product's name, version line and copyright from the
// bundle (VUKAboutPanelTexts). Kept once for the process by
// VUKManagingPanelsAdditions.
class VUKAboutPanel : public QDialog {
    Q_OBJECT

public:
    explicit VUKAboutPanel(QWidget *parent = nullptr);
    ~VUKAboutPanel() override;

    QLabel *productNameLabel() const;
    QLabel *productVersionLabel() const;
    QLabel *productCopyrightLabel() const;

private:
    std::unique_ptr<Ui::AboutPanel> m_ui;
};
