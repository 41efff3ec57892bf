/*
 * Runs the page on which two keyers' records are first matched and then arbitrated, with the
 * document's image beside the two tabs. setSources() must come before displayContent(), because it
 * builds the model that most methods need. The current tab is the step: a click, selectStep() and
 * the Next button all change it, and tabChanged() then brings content, image mode, tips, help and
 * focus into line. Menu commands are answered here or passed on to the records controller. The
 * page does not load documents itself but asks for the next, the previous or the end of the set
 * through signals.
 */
#include "VUKArbitrateModeController.h"

#include "VUKArbitrateRecordsViewController.h"
#include "VUKArbitrationHelpView.h"
#include "VUKArbitrationImagePane.h"
#include "VUKBundle.h"
#include "VUKGettingStartedTips.h"
#include "VUKGettingStartedTooltip.h"
#include "VUKGridView.h"
#include "VUKKeyerViewController.h"
#include "VUKMatchRecordsViewController.h"
#include "VUKMediaImageViewController.h"
#include "VUKPrompts.h"
#include "VUKTooltipBalloon.h"
#include "VUKWebView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the whole page once, before there is any data. The services' opener, prompts and defaults
// are dereferenced here, so they must be set. Widgets made without a parent get one when a layout,
// the tab widget or the split view takes them in.
VUKArbitrateModeController::VUKArbitrateModeController(const VUKArbitrationModeServices &services, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_help(std::make_unique<VUKArbitrationHelpView>(services.makeWebView, *services.opener)),
      m_helpPanel(new QWidget),
      m_helpTitle(new QLabel),
      m_seeExample(new QPushButton(VUKBundle::text("SeeExample"))),
      m_image(new VUKArbitrationImagePane(VUKMediaImageViewController::MatchRecordsMode, services.imageViewer,
          *services.prompts, *services.defaults, this)),
      m_tabs(new QTabWidget),
      m_match(new VUKMatchRecordsViewController),
      m_records(new VUKArbitrateRecordsViewController(services)),
      m_caption(new QLabel),
      m_previous(new QToolButton),
      m_nextImage(new QToolButton),
      m_restore(new QPushButton(VUKBundle::text("ArbitrateRestore"))),
      m_next(new QPushButton)
{
    // The order of the tabs must follow the values of VUKArbitrateModeModel::Step, since tab
    // indexes and steps are used for one another throughout.
    m_tabs->addTab(m_match, VUKBundle::text("MatchRecordsTabName"));
    m_tabs->addTab(m_records, VUKBundle::text("ArbitrateRecordsTabName"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_nextImage->setArrowType(Qt::RightArrow);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_previous);
    navigation->addWidget(m_caption, 1);
    navigation->addWidget(m_nextImage);
    navigation->addWidget(m_image->imagePopUp());
    auto *help = new QVBoxLayout(m_helpPanel);
    help->setContentsMargins(0, 0, 0, 0);
    help->addWidget(m_helpTitle);
    help->addWidget(m_help->widget(), 1);
    // Keeps some lines of help readable when a low window squeezes the column.
    m_help->widget()->setMinimumHeight(60);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_seeExample);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    const VUKGettingStartedTips tips(*services.defaults);
    // Each pair holds the tip's id and then the bundle key of its text.
    const char *tipTexts[4][2]
        = {{"arbitrateMatchRecords", "ArbitrateTipMatchRecords"}, {"arbitrateRecords", "ArbitrateTipArbitrate"},
            {"arbitrateNavigate", "ArbitrateTipNavigate"}, {"arbitrateHighlights", "ArbitrateTipHighlights"}};
    for (int i = 0; i < 4; ++i) {
        m_tips[i] = new VUKGettingStartedTooltip(tips);
        m_tips[i]->setTooltipId(QString::fromLatin1(tipTexts[i][0]));
        m_tips[i]->setAttributedString(VUKBundle::text(tipTexts[i][1]));
        // The height a tip needs depends on its width, which is not final until the layout has
        // run, so eventFilter() fits it again on each change of width.
        m_tips[i]->installEventFilter(this);
        fitTip(m_tips[i]);
    }
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    // This tip stands over the image; the other three stand over the tabs.
    pageColumn->addWidget(highlightsTip());
    pageColumn->addWidget(m_image->view(), 1);
    auto *steps = new QWidget;
    auto *column = new QVBoxLayout(steps);
    column->addLayout(navigation);
    column->addWidget(matchRecordsTip());
    column->addWidget(arbitrateTip());
    column->addWidget(navigateTip());
    // The tabs and the help share the spare height three to one: of 400 pixels the tabs get about
    // 300 and the help 100, as far as their minimum heights allow.
    column->addWidget(m_tabs, 3);
    column->addWidget(m_helpPanel, 1);
    column->addLayout(buttons);
    m_split = m_image->makeSplitView(page, steps);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    // Called by hand because no tab change has reached this class yet. The connection below is
    // made after the tabs were added, so tabChanged() does not run during construction, when there
    // is nothing to display.
    updateTips();
    connect(m_tabs, &QTabWidget::currentChanged, this, &VUKArbitrateModeController::tabChanged);
    connect(m_next, &QPushButton::clicked, this, &VUKArbitrateModeController::navigateNext);
    connect(m_restore, &QPushButton::clicked, this, &VUKArbitrateModeController::restore);
    connect(m_seeExample, &QPushButton::clicked, this, &VUKArbitrateModeController::goToURL);
    connect(m_match, &VUKMatchRecordsViewController::listsShown, this, &VUKArbitrateModeController::updateFieldHelp);
    connect(m_previous, &QToolButton::clicked, this, &VUKArbitrateModeController::previousDocumentRequested);
    connect(m_nextImage, &QToolButton::clicked, this, &VUKArbitrateModeController::nextDocumentRequested);
    // The receiving method takes a plain int, so the enum is converted here and compared as an int
    // there.
    connect(m_records, &VUKArbitrateRecordsViewController::documentFinished, this,
        [this](VUKArbitrateRecordsModel::NextStep step) { documentFinished(int(step)); });
    connect(m_records, &VUKArbitrateRecordsViewController::fieldHelpChanged, this,
        &VUKArbitrateModeController::updateFieldHelp);
    connect(m_records, &VUKArbitrateRecordsViewController::focusRectsChanged, m_image,
        &VUKArbitrationImagePane::showFocusRects);
}

VUKArbitrateModeController::~VUKArbitrateModeController() = default;

// Hands the sources to both tabs, null or not, and starts a new model. The model exists only with
// batch info, batch data and configuration; without it displayContent(), the menu states and the
// help do nothing or answer empty. Nothing is redrawn here, so displayContent() has to follow.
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

// Shows the model's current document, beginning at the matching step. If the document has no data,
// the tabs are locked while the user is asked what to do with it.
void VUKArbitrateModeController::displayContent()
{
    if (!m_model)
        return;
    m_image->setImages(m_model->imageUrls(), m_model->imageEntries());
    m_image->showImage(m_model->selectedMediaUrl());
    // Setting the index that is already current sends no signal, so tabChanged() would not run and
    // the lists would keep the former document. In that case they are filled directly; otherwise
    // the tab change fills them.
    if (m_tabs->currentIndex() == VUKArbitrateModeModel::MatchRecords)
        m_match->displayContent();
    else
        m_tabs->setCurrentIndex(VUKArbitrateModeModel::MatchRecords);
    // Undoes the lock that a former document without data may have left.
    m_tabs->setEnabled(true);
    // An empty key means that there is nothing to ask. Otherwise the key names the question's text
    // and also tells whether this is the last document.
    m_lastNoDataKey = m_model->markDocumentWithoutData();
    if (!m_lastNoDataKey.isEmpty()) {
        m_tabs->setEnabled(false);
        VUKPrompts::Alert question;
        question.icon = VUKPrompts::Icon::Information;
        question.windowTitle = VUKBundle::text("Information");
        question.text = VUKBundle::text(m_lastNoDataKey.toLatin1());
        question.alternateButton = QString();
        const bool lastDocument = m_lastNoDataKey == QLatin1String("NoDataSubmit");
        m_services.prompts->beginQuestion(this, question, this, [this, lastDocument](VUKPrompts::Answer answer, bool) {
            // Any answer but the default one keeps the user on this document and unlocks the tabs.
            // After the default answer they stay locked until displayContent() runs again.
            if (answer != VUKPrompts::Answer::Default) {
                m_tabs->setEnabled(true);
            } else if (lastDocument && m_records->model()) {
                // Asked whether to finish the set: there is no next
                // document to move to, the set is submitted.
                m_records->model()->autosubmit();
                Q_EMIT setSubmitted();
            } else {
                Q_EMIT nextDocumentRequested();
            }
        });
    }
    // Needed even after a tab change, because the branch that fills the lists directly does not go
    // through tabChanged().
    updateFieldHelp();
    focusStep();
}

void VUKArbitrateModeController::hideContent()
{
    m_image->hide();
}

void VUKArbitrateModeController::selectStep(VUKArbitrateModeModel::Step step)
{
    m_tabs->setCurrentIndex(step);
}

// Any index other than that of the arbitrating tab counts as matching, including the -1 of a tab
// widget without a current page.
VUKArbitrateModeModel::Step VUKArbitrateModeController::step() const
{
    return m_tabs->currentIndex() == VUKArbitrateModeModel::ArbitrateRecords ? VUKArbitrateModeModel::ArbitrateRecords
                                                                             : VUKArbitrateModeModel::MatchRecords;
}

// Watches the tips for a new width. fitTip() sets a height, which causes another resize; comparing
// widths ends the round there, as going from 300x40 to 300x64 fits nothing again. The event is
// passed on in any case, so the tip still handles it.
bool VUKArbitrateModeController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *resized = static_cast<QResizeEvent *>(event);
        for (VUKGettingStartedTooltip *tip : m_tips) {
            if (watched == tip && resized->size().width() != resized->oldSize().width())
                fitTip(tip);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VUKArbitrateModeController::fitTip(VUKGettingStartedTooltip *tip)
{
    using namespace VUKTooltipBalloon;
    QLabel *text = tip->text();
    // The text wraps in what the margins leave of the tip: with a margin of 8, a tip 300 wide
    // would leave 284. The lower bound of 1 keeps the width positive for a tip that is still
    // narrower than its margins.
    const int textHeight = text->heightForWidth(std::max(1, tip->width() - 2 * int(Margin)));
    const int lineHeight = text->fontMetrics().lineSpacing();
    const int chrome = 2 * int(Margin) + int(TitleHeight + SeparatorHeight);
    tip->setFixedHeight(VUKArbitrateModeModel::tipHeight(chrome, textHeight, lineHeight));
    // A text that is cut can be read whole in the tooltip. Once the tip is wide enough the tooltip
    // is cleared again.
    text->setToolTip(VUKArbitrateModeModel::tipIsCut(textHeight, lineHeight) ? text->text() : QString());
}

void VUKArbitrateModeController::updateTips()
{
    matchRecordsTip()->setAcceptable(VUKArbitrateModeModel::matchingTipsAcceptable(step()));
    for (VUKGettingStartedTooltip *tip : {arbitrateTip(), navigateTip(), highlightsTip()})
        tip->setAcceptable(VUKArbitrateModeModel::arbitratingTipsAcceptable(step()));
}

// True for actions that the records controller knows as commands. The handwriting sample is taken
// out, so it is left to the model's menu rules below.
bool VUKArbitrateModeController::isFieldCommand(const QString &action) const
{
    return action != QLatin1String("showHandwritingSample:") && m_records->command(action);
}

bool VUKArbitrateModeController::handlesMenuCommand(const QString &action) const
{
    return action == QLatin1String("navigateNext:") || action == QLatin1String("restore:") || isFieldCommand(action);
}

// Field commands work on a cell of the arbitrating grid, so they also need that step and unlocked
// tabs, which turns them off while the question about missing data is open. The model decides on
// all other actions, and without a model everything is disabled.
bool VUKArbitrateModeController::isMenuItemEnabled(const QString &action) const
{
    if (isFieldCommand(action))
        return m_model && m_tabs->isEnabled() && step() == VUKArbitrateModeModel::ArbitrateRecords
            && m_records->isCommandEnabled(action);
    return m_model && m_model->menuItemState(action, step(), m_records->isLastSelectedRecord()).enabled;
}

QString VUKArbitrateModeController::menuItemTitleKey(const QString &action) const
{
    // The arbitrator's meaning of the keying commands.
    static const QHash<QString, QString> fieldTitles{
        {QStringLiteral("acceptField:"), QStringLiteral("MenuArbitrateAcceptField")},
        {QStringLiteral("revertToOriginalValue:"), QStringLiteral("MenuArbitrateRevert")},
        {QStringLiteral("goToNextInvalidField:"), QStringLiteral("MenuArbitrateNextInvalid")},
        {QStringLiteral("goToPrevInvalidField:"), QStringLiteral("MenuArbitratePrevInvalid")}};
    // A field command that is not in the table gets an empty key.
    if (isFieldCommand(action))
        return fieldTitles.value(action);
    return m_model ? m_model->menuItemState(action, step(), m_records->isLastSelectedRecord()).titleKey : QString();
}

QKeySequence VUKArbitrateModeController::menuItemShortcut(const QString &action) const
{
    return isFieldCommand(action) ? m_records->commandShortcut(action) : QKeySequence();
}

// Tests the state again, so an action that is disabled at this moment has no effect however it was
// called.
void VUKArbitrateModeController::perform(const QString &action)
{
    if (!isMenuItemEnabled(action))
        return;
    if (action == QLatin1String("navigateNext:"))
        navigateNext();
    else if (action == QLatin1String("restore:"))
        restore();
    else
        m_records->performCommand(action);
}

void VUKArbitrateModeController::setContextMenu(ContextMenu popUp)
{
    m_records->setContextMenu(std::move(popUp));
}

void VUKArbitrateModeController::tabChanged(int index)
{
    // The tab widget has already moved on when this runs, so m_shownTab is what still tells which
    // tab is being left. It must be read before the next line overwrites it.
    if (m_shownTab == VUKArbitrateModeModel::ArbitrateRecords && index != m_shownTab)
        m_records->hideContent();
    m_shownTab = index;
    if (index == VUKArbitrateModeModel::MatchRecords) {
        m_match->displayContent();
        m_image->media()->setModeType(VUKMediaImageViewController::MatchRecordsMode);
    } else {
        m_records->displayContent();
        m_image->media()->setModeType(VUKMediaImageViewController::ArbitrateRecordsMode);
    }
    // These come after the content is displayed, since the help depends on the mismatch warning
    // and on the selected cell of the step just shown.
    updateTips();
    updateFieldHelp();
    focusStep();
}

void VUKArbitrateModeController::focusStep()
{
    // The arbitrator's keys go on where the step is worked, not to the page's
    // zoom buttons: keyer A's records while matching, the field grid while
    // arbitrating. Once the events in hand are done, so that the window's
    // switch to the mode (which moves the keys off the view it hides) is over.
    QTimer::singleShot(0, this, [this] {
        // The step is read when the timer fires, not when it was set, so after two quick tab
        // changes the focus goes to the tab that is showing. With this object as context, the call
        // is dropped if the page is destroyed first.
        QWidget *view = step() == VUKArbitrateModeModel::MatchRecords
            ? static_cast<QWidget *>(m_match->keyerView(VUKKeyerSide::A))
            : m_records->fieldsGrid();
        view->setFocus(Qt::OtherFocusReason);
    });
}

// While matching, Next only changes the tab. While arbitrating, the records controller moves on
// and may report through documentFinished() that the document is done.
void VUKArbitrateModeController::navigateNext()
{
    if (m_tabs->currentIndex() == VUKArbitrateModeModel::MatchRecords)
        selectStep(VUKArbitrateModeModel::ArbitrateRecords);
    else
        m_records->navigateNext();
    // The selection may now be on the last record, which can change the title of the Next button.
    updateNavigation();
}

void VUKArbitrateModeController::restore()
{
    m_match->reset();
}

void VUKArbitrateModeController::goToURL()
{
    m_help->openExample(m_seeExampleUrl);
}

// Asks the model for the help that suits the step and spreads it over the title, text and buttons.
// The selected cell's help is fetched only while arbitrating; while matching, an empty text stands
// in for it.
void VUKArbitrateModeController::updateFieldHelp()
{
    if (!m_model)
        return;
    const auto panel = m_model->helpPanel(step(), m_match->shouldShowMismatchWarning(),
        step() == VUKArbitrateModeModel::MatchRecords ? QString() : m_records->contextHelpForSelectedCell(),
        m_services.wiki);
    m_helpTitle->setText(VUKBundle::text(panel.titleKey.toLatin1()));
    m_help->show(panel.html);
    // Restore and See Example take turns, so exactly one of them is offered. They stand outside
    // the help panel and are therefore set apart from its visibility.
    m_restore->setVisible(panel.showsRestore);
    m_seeExample->setVisible(!panel.showsRestore);
    // Kept for goToURL(), so the button opens the example that belongs to the help shown last.
    m_seeExampleUrl = panel.seeExample;
    m_helpPanel->setVisible(panel.visible);
    updateNavigation();
}

// Turns the outcome of the records controller into a signal for the owner of this page. Any other
// step value needs no action here.
void VUKArbitrateModeController::documentFinished(int step)
{
    using Step = VUKArbitrateRecordsModel::NextStep;
    if (step == int(Step::NextDocument)) {
        Q_EMIT nextDocumentRequested();
    } else if (step == int(Step::Submitted)) {
        Q_EMIT setSubmitted();
    }
}

// Brings the buttons and caption into line with the model. The title of Next depends on both the
// step and whether the last record is selected, so this must run after either changes.
void VUKArbitrateModeController::updateNavigation()
{
    if (!m_model)
        return;
    m_next->setText(VUKBundle::text(m_model->nextButtonTitleKey(step(), m_records->isLastSelectedRecord()).toLatin1()));
    m_previous->setEnabled(m_model->previousEnabled());
    m_nextImage->setEnabled(m_model->nextEnabled());
    m_caption->setText(m_model->caption());
}
