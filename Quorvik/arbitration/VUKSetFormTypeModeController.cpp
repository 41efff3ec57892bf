/*
 * Lets the arbitrator settle one form type per image in a table and reports when the step can be
 * left. displayContent reloads the model, fills the table and enters the first row; from then on
 * the table's current row drives the page image, the selection marks and the help panel through
 * rowLeft and rowEntered. A choice, from the drop-down list or by a click on a keyer's cell, goes
 * to the model first, and the display is then read back from it. Table rows count from 0 and the
 * model's images from 1, so row + 1 is passed throughout.
 */
#include "VUKSetFormTypeModeController.h"

#include "VUKArbitrationHelpView.h"
#include "VUKArbitrationIcons.h"
#include "VUKArbitrationImagePane.h"
#include "VUKBundle.h"
#include "VUKFConstants.h"
#include "VUKInputControls.h"
#include "VUKMediaImageViewController.h"
#include "VUKPrompts.h"
#include "VUKUserDefaults.h"
#include "VUKWebView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

// The saved preference is found by this exact text, apostrophe included; with another text the
// notice would come back for users who have silenced it.
const QString VUKSetFormTypeModeController::DontShowRejectionKey = QStringLiteral("Don'tShowBatchRejectionDialog");

VUKSetFormTypeModeController::VUKSetFormTypeModeController(const VUKArbitrationModeServices &services, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_defaults(*services.defaults),
      m_prompts(*services.prompts),
      m_help(std::make_unique<VUKArbitrationHelpView>(services.makeWebView, *services.opener)),
      m_formTypeLabel(new QLabel),
      m_example(new QPushButton(VUKBundle::text("SeeExample"))),
      m_image(new VUKArbitrationImagePane(VUKMediaImageViewController::SetFormTypeMode, services.imageViewer,
          *services.prompts, *services.defaults, this)),
      m_table(new VUKCellSelectableTableView),
      m_rows(new QStandardItemModel(0, 6, this)),
      m_next(new QPushButton)
{
    m_rows->setHorizontalHeaderLabels({QString(), VUKBundle::text("Image"), QString(), VUKBundle::text("MatchKeyerA"),
        VUKBundle::text("MatchKeyerB"), QString()});
    m_table->setModel(m_rows);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The two icon columns keep a fixed width, so resizing the others cannot squeeze or widen
    // them.
    for (const int marker : {SelectionColumn, MismatchColumn}) {
        m_table->horizontalHeader()->setSectionResizeMode(marker, QHeaderView::Fixed);
        m_table->setColumnWidth(marker, 24);
    }
    auto *images = new QWidget;
    auto *column = new QVBoxLayout(images);
    column->addWidget(m_image->imagePopUp(), 0, Qt::AlignLeft);
    column->addWidget(m_table, 3);
    column->addWidget(m_formTypeLabel);
    column->addWidget(m_help->widget(), 1);
    m_help->widget()->setMinimumHeight(60);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_example);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    column->addLayout(buttons);
    m_split = m_image->makeSplitView(m_image->view(), images);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);
    connect(m_example, &QPushButton::clicked, this, &VUKSetFormTypeModeController::goToURL);
    // Reports the clicked cell with its column, which the row change below does not tell;
    // cellClicked needs it to know whose form type to take.
    connect(m_table, &VUKCellSelectableTableView::selectionDidChange, this, [this] {
        const VUKGridCellIndex clicked = m_table->selectedCellIndex();
        cellClicked(int(clicked.row), int(clicked.column));
    });
    // Has to follow setModel, which creates the selection model. The row left is dealt with before
    // the new one is entered; on the first selection there is no previous row, so nothing is
    // reported as left.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            if (previous.isValid())
                rowLeft(previous.row());
            rowEntered(current.row());
        });
    connect(m_next, &QPushButton::clicked, this, &VUKSetFormTypeModeController::navigateNext);
    // Lets eventFilter see the table's key presses before the table handles them.
    m_table->installEventFilter(this);
}

bool VUKSetFormTypeModeController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_table || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Down counts only with Alt as its sole modifier, so the plain arrow still moves to the next
    // image.
    const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space
        || key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
    // With no current cell the row is -1 and there is no list to open; the key then goes on to the
    // table.
    const int row = m_table->currentIndex().row();
    auto *choice
        = row >= 0 ? qobject_cast<QComboBox *>(m_table->indexWidget(m_rows->index(row, ArbitratorColumn))) : nullptr;
    if (!opens || !choice)
        return QWidget::eventFilter(watched, event);
    // Returning true afterwards keeps the key from the table, which would otherwise act on it as
    // well.
    choice->showPopup();
    return true;
}

// Defined here because the unique_ptr members need the complete VUKArbitrationHelpView, which the
// header only declares.
VUKSetFormTypeModeController::~VUKSetFormTypeModeController() = default;

void VUKSetFormTypeModeController::setSources(VUKBatchInfo *batchInfo, VUKDataManager *batchData,
    VUKDataManager *batchDataA, VUKDataManager *batchDataB, VUKCConfigManager *configData)
{
    // The old model goes first, so that an incomplete set of sources leaves no model instead of
    // the previous set's. Without one, displayContent, rowEntered and navigateNext return at once
    // and the menu command is disabled.
    m_model.reset();
    if (batchInfo && batchData && batchDataA && batchDataB && configData)
        m_model = std::make_unique<VUKSetFormTypeModel>(*batchInfo, *batchData, *batchDataA, *batchDataB, *configData);
}

void VUKSetFormTypeModeController::displayContent()
{
    if (!m_model)
        return;
    // The preference is read at each display, so a change takes effect the next time the mode is
    // shown. The images are handed over before a row is entered, since rowEntered shows one of
    // them.
    m_model->reload(m_defaults.boolForKey(kVUKPreferencesIsReviewMatchingForms));
    m_image->setImages(m_model->imageUrls(), m_model->imageEntries());
    showRows();
    // Making row 0 current runs rowEntered through currentRowChanged. If row 0 is current already,
    // no such signal comes, so rowEntered is called directly; for an empty table it gets -1 and
    // returns.
    if (m_rows->rowCount() > 0 && m_table->currentIndex().row() != 0)
        m_table->setCurrentIndex(m_rows->index(0, ImageColumn));
    else
        rowEntered(m_table->currentIndex().row());
    // The arbitrator's keys go to the images' rows, not to the page's zoom
    // buttons, once the window's switch to the mode is over.
    QTimer::singleShot(0, m_table, [this] { m_table->setFocus(Qt::OtherFocusReason); });
}

void VUKSetFormTypeModeController::hideContent()
{
    m_image->hide();
}

void VUKSetFormTypeModeController::rowEntered(int row)
{
    if (!m_model || row < 0)
        return;
    // selectImage comes before the marks and the help, as it moves the model's selection and also
    // gives the image to show. For row 2 that is image 3.
    m_image->showImage(m_model->selectImage(row + 1));
    showSelectionMarks();
    updateFieldHelp(m_model->arbitratorType(row + 1));
}

bool VUKSetFormTypeModeController::handlesMenuCommand(const QString &action) const
{
    return action == QLatin1String("navigateNext:");
}

bool VUKSetFormTypeModeController::isMenuItemEnabled(const QString &action) const
{
    return m_model && m_model->menuItemState(action).enabled;
}

QString VUKSetFormTypeModeController::menuItemTitleKey(const QString &action) const
{
    return m_model ? m_model->menuItemState(action).titleKey : QString();
}

void VUKSetFormTypeModeController::perform(const QString &action)
{
    // Checked again here, so a command sent while the step is unfinished does nothing.
    if (action == QLatin1String("navigateNext:") && isMenuItemEnabled(action))
        navigateNext();
}

void VUKSetFormTypeModeController::navigateNext()
{
    if (!m_model)
        return;
    // Leaving the step leaves the selected image too.
    rowLeft(m_table->currentIndex().row());
    // The model decides the mode; VUKSetFormTypeMode receives it and has the window switch. The
    // notice above is asked for first, while the model has not yet left the step.
    Q_EMIT nextModeSelected(m_model->navigateNext());
}

void VUKSetFormTypeModeController::goToURL()
{
    m_help->openExample(m_exampleUrl);
}

void VUKSetFormTypeModeController::updateFieldHelp(const QString &type)
{
    // Needs a model, which the callers have made sure of. The example address is kept for goToURL,
    // and the button is hidden when there is none to open.
    const auto help = m_model->formTypeHelp(type, m_services.wiki);
    m_formTypeLabel->setText(help.label);
    m_help->show(help.html);
    m_exampleUrl = help.example;
    m_example->setVisible(!help.example.isEmpty());
}

void VUKSetFormTypeModeController::showRows()
{
    const qint64 count = m_model->documentCount();
    // Sets the number of rows without clearing the table; the cells of rows that stay are replaced
    // one by one below.
    m_rows->setRowCount(int(count));
    const QStringList choices = m_model->sortedDisplayTexts();
    for (int r = 0; r < count; ++r) {
        const qint64 image = r + 1;
        const QColor colour = m_model->isMismatch(image) ? Qt::red : palette().color(QPalette::Text);
        // Makes a read-only cell in the row's colour. Capturing by reference is fine because it is
        // called only within this pass of the loop.
        const auto cell = [&](int column, const QString &text) {
            auto *item = new QStandardItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setForeground(colour);
            m_rows->setItem(r, column, item);
        };
        cell(SelectionColumn, QString());
        cell(ImageColumn, QStringLiteral("%1 %2").arg(VUKBundle::text("Image")).arg(image));
        cell(MismatchColumn, QString());
        m_rows->item(r, MismatchColumn)->setIcon(VUKArbitrationIcon(m_model->mismatchImageName(image)));
        cell(KeyerAColumn, m_model->displayTextForType(m_model->keyerType(1, image)));
        cell(KeyerBColumn, m_model->displayTextForType(m_model->keyerType(2, image)));
        auto *choice = new QComboBox;
        // Opened from its row's keys; the keys stay with the table, so that
        // the arrows move through the images instead of changing a choice
        // the current cell passes over.
        choice->setFocusPolicy(Qt::NoFocus);
        choice->addItems(choices);
        // Setting the text in code does not send textActivated, so filling the table writes
        // nothing back to the model.
        choice->setCurrentText(m_model->displayTextForType(m_model->arbitratorType(image)));
        // Captures r and image by value, since it runs long after the loop has ended.
        connect(choice, &QComboBox::textActivated, this, [this, r, image](const QString &text) {
            // A choice in a row selects it first, as a click on its cell would.
            m_table->setCurrentIndex(m_rows->index(r, ArbitratorColumn));
            // Selecting the row may already have shown the help for the old form type, so marks,
            // help and button are refreshed once the model has the new one.
            m_model->setArbitratorDisplayType(image, text);
            showSelectionMarks();
            updateFieldHelp(m_model->arbitratorType(image));
            updateNextButton();
        });
        // The table owns the list from here on.
        m_table->setIndexWidget(m_rows->index(r, ArbitratorColumn), choice);
    }
    showSelectionMarks();
    updateNextButton();
}

void VUKSetFormTypeModeController::showSelectionMarks()
{
    // All rows are gone through because a move changes two of them, the row left and the row
    // entered. A cell has no item yet in a row that setRowCount has just added, hence the null
    // check.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (auto *marker = m_rows->item(r, SelectionColumn))
            marker->setIcon(VUKArbitrationIcon(m_model->selectionImageName(r + 1)));
}

void VUKSetFormTypeModeController::cellClicked(int row, int column)
{
    if (!m_model || (column != KeyerAColumn && column != KeyerBColumn))
        return;
    // Keyer A is 1 and keyer B is 2 for the model, as in keyerType. The table and help are rebuilt
    // only if the model reports that it took the type.
    if (m_model->takeKeyerType(row + 1, column == KeyerAColumn ? 1 : 2)) {
        showRows();
        updateFieldHelp(m_model->arbitratorType(row + 1));
    }
}

void VUKSetFormTypeModeController::updateNextButton()
{
    m_next->setText(VUKBundle::text(m_model->nextButtonTitleKey().toLatin1()));
    // An image without a form type disables both the button and the arbitrate tab. Once all have
    // one, the button is enabled, and the tab too unless the set can be submitted right away.
    m_next->setEnabled(m_model->hasNoUndefinedData());
    Q_EMIT arbitrateModeEnabled(!m_model->canSubmit() && m_model->hasNoUndefinedData());
}

void VUKSetFormTypeModeController::rowLeft(int previousRow)
{
    // A row of -1 comes from navigateNext when the table has no current row.
    if (!m_model || previousRow < 0 || m_defaults.boolForKey(DontShowRejectionKey))
        return;
    // An empty message means there is nothing to tell about this image; it is still stored,
    // replacing the notice of an earlier one.
    m_lastRejection = m_model->rejectionMessage(previousRow + 1);
    if (m_lastRejection.isEmpty())
        return;
    VUKPrompts::Alert alert;
    alert.icon = VUKPrompts::Icon::Information;
    alert.windowTitle = VUKBundle::text("RejectTitle");
    alert.text = VUKBundle::text("RejectTitle");
    alert.informativeText = m_lastRejection;
    alert.suppressionBox = true;
    alert.modality = VUKPrompts::Modality::Application;
    m_prompts.beginQuestion(this, alert, this, [this](VUKPrompts::Answer answer, bool suppress) {
        // The box counts only together with the default answer; closing the notice in another way
        // leaves it switched on. The choice is written out at once by synchronize.
        if (answer == VUKPrompts::Answer::Default && suppress) {
            m_defaults.setObject(DontShowRejectionKey, true);
            m_defaults.synchronize();
        }
    });
}
