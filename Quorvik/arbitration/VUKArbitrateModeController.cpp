#include "VUKArbitrateModeController.h"

#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationStrings.h"
#include "VUKMatchRecordsViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

VUKArbitrateModeController::VUKArbitrateModeController(QWidget *parent)
    : QWidget(parent),
      m_tabs(new QTabWidget),
      m_match(new VUKMatchRecordsViewController),
      m_records(new VUKArbitrateRecordsViewController),
      m_caption(new QLabel),
      m_previous(new QToolButton),
      m_nextImage(new QToolButton),
      m_restore(new QPushButton(VUKArbitrationLocalized("ArbitrateRestore"))),
      m_next(new QPushButton)
{
    m_tabs->addTab(m_match, VUKArbitrationLocalized("MatchRecordsTabName"));
    m_tabs->addTab(m_records, VUKArbitrationLocalized("ArbitrateRecordsTabName"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_nextImage->setArrowType(Qt::RightArrow);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_previous);
    navigation->addWidget(m_caption, 1);
    navigation->addWidget(m_nextImage);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(navigation);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_tabs, &QTabWidget::currentChanged, this, &VUKArbitrateModeController::tabChanged);
    connect(m_next, &QPushButton::clicked, this, &VUKArbitrateModeController::navigateNext);
    connect(m_restore, &QPushButton::clicked, this, &VUKArbitrateModeController::restore);
    connect(m_previous, &QToolButton::clicked, this, &VUKArbitrateModeController::previousDocumentRequested);
    connect(m_nextImage, &QToolButton::clicked, this, &VUKArbitrateModeController::nextDocumentRequested);
    connect(m_records, &VUKArbitrateRecordsViewController::documentFinished, this,
        [this](VUKArbitrateRecordsModel::NextStep step) { documentFinished(int(step)); });
    connect(m_records, &VUKArbitrateRecordsViewController::fieldHelpChanged, this,
        &VUKArbitrateModeController::updateNavigation);
}

VUKArbitrateModeController::~VUKArbitrateModeController() = default;

void VUKArbitrateModeController::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData,
    VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    m_match->setSources(batchInfo, batchDataA, batchDataB, configData);
    m_records->setSources(batchInfo, batchData, batchDataA, batchDataB, configData);
    m_model.reset();
    if (batchInfo && batchData && configData) {
        m_model = std::make_unique<VUKArbitrateModeModel>(*batchInfo, *batchData, *configData);
        m_model->setUp();
    }
}

void VUKArbitrateModeController::displayContent()
{
    if (!m_model)
        return;
    if (m_tabs->currentIndex() == VUKArbitrateModeModel::MatchRecords)
        m_match->displayContent();
    else
        m_tabs->setCurrentIndex(VUKArbitrateModeModel::MatchRecords);
    m_tabs->setEnabled(true);
    m_lastNoDataKey = m_model->markDocumentWithoutData();
    if (!m_lastNoDataKey.isEmpty()) {
        m_tabs->setEnabled(false);
        auto *box = new QMessageBox(QMessageBox::Information, VUKArbitrationLocalized("Information"),
            VUKArbitrationLocalized(m_lastNoDataKey.toLatin1()), QMessageBox::Ok | QMessageBox::Cancel, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        connect(box, &QMessageBox::finished, this, [this](int result) {
            if (result == QMessageBox::Ok)
                Q_EMIT nextDocumentRequested();
            else
                m_tabs->setEnabled(true);
        });
        box->open();
    }
    updateNavigation();
}

void VUKArbitrateModeController::selectStep(VUKArbitrateModeModel::Step step)
{
    m_tabs->setCurrentIndex(step);
}

void VUKArbitrateModeController::tabChanged(int index)
{
    if (m_shownTab == VUKArbitrateModeModel::ArbitrateRecords && index != m_shownTab)
        m_records->hideContent();
    m_shownTab = index;
    if (index == VUKArbitrateModeModel::MatchRecords)
        m_match->displayContent();
    else
        m_records->displayContent();
    m_restore->setVisible(index == VUKArbitrateModeModel::MatchRecords);
    updateNavigation();
}

void VUKArbitrateModeController::navigateNext()
{
    if (m_tabs->currentIndex() == VUKArbitrateModeModel::MatchRecords)
        selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    else
        m_records->navigateNext();
    updateNavigation();
}

void VUKArbitrateModeController::restore()
{
    m_match->reset();
}

void VUKArbitrateModeController::documentFinished(int step)
{
    using Step = VUKArbitrateRecordsModel::NextStep;
    if (step == int(Step::NextDocument)) {
        Q_EMIT nextDocumentRequested();
    } else if (step == int(Step::Submitted)) {
        Q_EMIT setSubmitted();
    } else if (step == int(Step::AskToSubmit)) {
        auto *box = new QMessageBox(QMessageBox::Question, VUKArbitrationLocalized("SubmitArbitrateTitle"),
            VUKArbitrationLocalized("SubmitArbitrateTitle"), QMessageBox::Ok | QMessageBox::Cancel, this);
        box->setInformativeText(VUKArbitrationLocalized("SubmitArbitrateMessage"));
        box->button(QMessageBox::Ok)->setText(VUKArbitrationLocalized("ContinueButton"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        connect(box, &QMessageBox::finished, this, [this](int result) {
            if (result == QMessageBox::Ok) {
                m_records->model()->autosubmit();
                Q_EMIT setSubmitted();
            }
        });
        box->open();
    }
}

void VUKArbitrateModeController::updateNavigation()
{
    if (!m_model)
        return;
    const auto step = VUKArbitrateModeModel::Step(m_tabs->currentIndex());
    m_next->setText(
        VUKArbitrationLocalized(m_model->nextButtonTitleKey(step, m_records->isLastSelectedRecord()).toLatin1()));
    m_previous->setEnabled(m_model->previousEnabled());
    m_nextImage->setEnabled(m_model->nextEnabled());
    m_caption->setText(m_model->caption());
}
