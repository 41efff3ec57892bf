/*
 * Fills the labels of a generated form once, in the constructor, with texts read from a local
 * object.
 */
#include "VUKAboutPanel.h"

#include "VUKAboutPanelTexts.h"

#include "ui_AboutPanel.h"

VUKAboutPanel::VUKAboutPanel(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutPanel>())
{
    m_ui->setupUi(this);
    const VUKAboutPanelTexts texts;
    QFont big = m_ui->productName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_ui->productName->setFont(big);
    m_ui->productName->setText(texts.productName());
    m_ui->productVersion->setText(texts.productVersion());
    m_ui->productCopyright->setText(texts.productCopyright());
    // This appends to the title the window already has, so it must follow setupUi().
    setWindowTitle(windowTitle() + u' ' + texts.productName());
}

// Defined here, where Ui::AboutPanel is a complete type, which the unique_ptr needs in order to
// delete it.
VUKAboutPanel::~VUKAboutPanel() = default;

QLabel *VUKAboutPanel::productNameLabel() const
{
    return m_ui->productName;
}

QLabel *VUKAboutPanel::productVersionLabel() const
{
    return m_ui->productVersion;
}

QLabel *VUKAboutPanel::productCopyrightLabel() const
{
    return m_ui->productCopyright;
}
