/*
 * Runs the keying screen, with the page image in the upper half and the data sections, form-type
 * picker and field help in the lower. A VUKEnterDataMode holds the state: its signals add, remove,
 * renumber and select tabs here, while clicks and menu commands go to it or to the main window.
 * Tabs and section controllers sit in two parallel lists whose positions match the mode's section
 * indexes, so both change together. Without a complete session there is no mode, and the widgets
 * appear with makeView(), so much of the code tests for one or the other. Focus moves are deferred
 * to the event loop, after the mode has settled.
 */
#include "VUKEnterDataModeController.h"

#include "VUKAsyncWork.h"
#include "VUKAutoGuideViewDelegate.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKDataSectionActions.h"
#include "VUKDataSectionController.h"
#include "VUKEnterDataMenu.h"
#include "VUKEnterDataMode.h"
#include "VUKExternalURLOpener.h"
#include "VUKFConstants.h"
#include "VUKFormTypesList.h"
#include "VUKFormTypesView.h"
#include "VUKGettingStartedTips.h"
#include "VUKGettingStartedTooltipDelegate.h"
#include "VUKGridView.h"
#include "VUKHtmlTextView.h"
#include "VUKImageFocusedSection.h"
#include "VUKImageFocusedViewController.h"
#include "VUKImageGuidesView.h"
#include "VUKImageViewer.h"
#include "VUKInputControls.h"
#include "VUKKeyboardReturn.h"
#include "VUKKeyingSplit.h"
#include "VUKLinkLabel.h"
#include "VUKListFormFieldsController.h"
#include "VUKMainWindowControlling.h"
#include "VUKMediaImageViewController.h"
#include "VUKMenuContainedButton.h"
#include "VUKOnlineServiceLinks.h"
#include "VUKPageImageReader.h"
#include "VUKPanelFades.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKSplitView.h"
#include "VUKSplitViewAutosave.h"
#include "VUKStringExtensions.h"
#include "VUKTabView.h"
#include "VUKTooltip.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"
#include "VUKWebView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Fills a "%d"/"%@" format's places in order.
QString formatted(QString format, const QStringList &arguments)
{
    // One placeholder is used up per argument: "%d of %d" with 3 and 12 becomes "3 of %d", then "3
    // of 12".
    for (const QString &argument : arguments) {
        // The leftmost placeholder of either kind wins. When one kind is absent (-1) the other's
        // position is taken, and when both are absent the result is -1.
        const qsizetype at = [&] {
            const qsizetype d = format.indexOf(QLatin1String("%d"));
            const qsizetype o = format.indexOf(QLatin1String("%@"));
            return d < 0 ? o : o < 0 ? d : std::min(d, o);
        }();
        // No place left: the remaining arguments are dropped and the text stays as it is, also for
        // an empty format.
        if (at < 0)
            break;
        // Both placeholders are two characters long, so one length serves for either.
        format.replace(at, 2, argument);
    }
    return format;
}

// Takes an index counted from 0 and shows a number counted from 1: section 0 gets the title with
// "1".
QString sectionTitle(qint64 index)
{
    return formatted(VUKBundle::text(QStringLiteral("DataEntrySectionTitle"), VUKBundle::MissingKey::EmptyText),
        {QString::number(index + 1)});
}

// The first place gets the page and the second the count. The label and the pop-up's items share
// this text.
QString pageNumber(qint64 page, qint64 count)
{
    return formatted(VUKBundle::text(QStringLiteral("DocumentNo"), VUKBundle::MissingKey::EmptyText),
        {QString::number(page), QString::number(count)});
}

// The shortcut keys of the form-type list select; they never choose.
class FormTypeKeys : public QObject {
public:
    // The list becomes the parent as well as the watched object, so the filter goes when the list
    // goes and needs no other owner.
    FormTypeKeys(QListWidget *list, std::function<qsizetype(const QString &)> rowForKey)
        : QObject(list), m_list(list), m_rowForKey(std::move(rowForKey))
    {
        list->installEventFilter(this);
    }

protected:
    // Handles a key press before the list sees it. A key that belongs to a form type is consumed,
    // so the list's own type-to-search does not act on it too; other keys go on to the list,
    // arrows and Return among them.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The callback answers with a list row, or a negative number for a key that is no
            // shortcut.
            if (const qsizetype row = m_rowForKey(key->text()); row >= 0) {
                m_list->setCurrentRow(int(row));
                m_list->scrollToItem(m_list->item(int(row)));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget *m_list;
    std::function<qsizetype(const QString &)> m_rowForKey;
};

// A row that has data under this role is a form type; group headings have none, and that is how
// the code tells them apart. The next role, TypeRole + 1, holds the row's shortcut.
constexpr int TypeRole = Qt::UserRole + 1;
// Serves both as the panel's minimum width and as the width it grows to when opened with
// animation.
constexpr int FieldHelpWidth = 200;
// The instructions button's distance from the image pane's right and top edges.
constexpr int InstructionsInsetRight = 10;
constexpr int InstructionsInsetTop = 4;

// The field-help button's images: one pair while the panel is closed, another while it is open; the darker
// image of each pair shows while the pointer is on the button.
QIcon fieldHelpIcon()
{
    const auto image = [](const char *name) {
        return VUKBundle::mainBundle().pathForResource(
            QStringLiteral("images/") + QLatin1String(name), QStringLiteral("png"));
    };
    QIcon icon;
    // The Off and On states follow the button's checked state, so setChecked() is enough to switch
    // from one pair to the other.
    icon.addFile(image("FieldHelp_Active_1"), QSize(16, 16), QIcon::Normal, QIcon::Off);
    icon.addFile(image("FieldHelp_Inactive_1"), QSize(16, 16), QIcon::Active, QIcon::Off);
    icon.addFile(image("FieldHelp_Active_2"), QSize(16, 16), QIcon::Normal, QIcon::On);
    icon.addFile(image("FieldHelp_Inactive_2"), QSize(16, 16), QIcon::Active, QIcon::On);
    return icon;
}

// The field highlight's moves go to the mode's current section.
class CurrentSectionRectangles : public VUKImageFocusedSection {
public:
    // Refers to the controller's own pointer rather than to the mode, so a missing mode is noticed
    // at the time of the call and the move is dropped. The object must not outlive the
    // controller's m_mode member.
    explicit CurrentSectionRectangles(const std::unique_ptr<VUKEnterDataMode> &mode) : m_mode(mode) { }
    void moveCurrentFieldEntryByOffset(const QPointF &offset) override
    {
        if (VUKDataSection *section = current())
            section->moveCurrentFieldEntryByOffset(offset);
    }
    void moveAllEntriesByPointOffset(const QPointF &offset) override
    {
        if (VUKDataSection *section = current())
            section->moveAllEntriesByPointOffset(offset);
    }
    QPointF offsetPointForNextColumn() override
    {
        // Without a section the offset is (0, 0), which moves nothing.
        const VUKDataSection *section = current();
        return section ? section->offsetPointForNextColumn() : QPointF();
    }

private:
    VUKDataSection *current() const { return m_mode ? m_mode->currentSection() : nullptr; }
    const std::unique_ptr<VUKEnterDataMode> &m_mode;
};

// The record guide placed on the page goes to the mode's current section,
// which stores the guides of the selected record and the records below it.
class CurrentSectionGuide : public VUKAutoGuideViewDelegate {
public:
    // Looks up the section at the time of the call, like the class above, so a change of section
    // needs no new delegate.
    explicit CurrentSectionGuide(const std::unique_ptr<VUKEnterDataMode> &mode) : m_mode(mode) { }
    void autoGuidePositionDidSet(const QPointF &coordinate) override
    {
        if (VUKDataSection *section = m_mode ? m_mode->currentSection() : nullptr)
            section->autoGuidePositionDidSet(coordinate);
    }

private:
    const std::unique_ptr<VUKEnterDataMode> &m_mode;
};

} // namespace

// Sets up the mode and its signal connections; the widgets come later, in makeView(). The
// validator is made before the mode, because the mode and later the section controllers are handed
// a plain pointer to it. The dialog parent is passed as a function, since the window is unknown
// until the view has been loaded.
VUKEnterDataModeController::VUKEnterDataModeController(
    const VUKModeSession &session, VUKMainWindowControlling &window, const Services &services, QObject *parent)
    : VUKViewController(parent),
      m_session(session),
      m_window(window),
      m_services(services),
      m_defaults(*services.defaults),
      m_makeWebView(services.makeWebView ? services.makeWebView : WebViewFactory([] { return VUKWebView::create(); })),
      m_opener(services.opener),
      m_prompts(services.prompts),
      m_tips(std::make_unique<VUKEnterDataTips>(tipsActions()))
{
    // Tips turned back on show again (after the reset has finished).
    m_tipResetObserver = VUKObserverToken(VUKGettingStartedTips::DidResetNotification, nullptr,
        [this](const VUKNotification &) { VUKAsyncWork::later(this, [this] { m_tips->tooltipDidReset(); }); });
    // An incomplete session leaves m_mode and m_validator null. The object can still be used:
    // displayContent() then does nothing and the navigation questions answer false.
    if (!session.batchInfo || !session.batchData || !session.configData)
        return;
    m_validator = std::make_unique<VUKValidator>();
    m_validator->setDictionaryPath(session.batchInfo->dictionaryPath());
    m_validator->setKeyProvider(services.keyProvider);
    m_validator->clearRecentlyUsedWords();
    m_mode = std::make_unique<VUKEnterDataMode>(*session.batchInfo, *session.batchData, *session.configData, m_window,
        *m_prompts, m_defaults, services.workflow, [this] { return dialogParent(); });
    m_mode->setValidator(m_validator.get());
    // Runs before the mode drops its sections, to which the section controllers hold references.
    // The tabs leave the tab view first, while the objects that identify them still exist; then
    // the two lists and the retired pair are emptied, ready for rebuildTabs().
    connect(m_mode.get(), &VUKEnterDataMode::sectionsAboutToBeReset, this, [this] {
        if (m_tabs)
            m_tabs->removeAllTabs();
        m_sectionTabs.clear();
        m_sectionControllers.clear();
        m_retiredTab.reset();
        m_retiredController.reset();
    });
    // From here on the mode leads and the tabs follow: its signals carry the section index, which
    // is also the position in m_sectionTabs and m_sectionControllers.
    connect(m_mode.get(), &VUKEnterDataMode::sectionsReset, this, &VUKEnterDataModeController::rebuildTabs);
    connect(m_mode.get(), &VUKEnterDataMode::sectionInserted, this, &VUKEnterDataModeController::insertTab);
    connect(m_mode.get(), &VUKEnterDataMode::sectionAboutToBeRemoved, this, &VUKEnterDataModeController::removeTab);
    connect(m_mode.get(), &VUKEnterDataMode::sectionsRenumbered, this, &VUKEnterDataModeController::retitleTabs);
    connect(m_mode.get(), &VUKEnterDataMode::currentSectionChanged, this, &VUKEnterDataModeController::selectTab);
    // Opened from the event loop rather than inside the signal, so the mode finishes what it is
    // doing before fillFormTypes() reads its state.
    connect(m_mode.get(), &VUKEnterDataMode::formTypePickerRequested, this,
        [this] { QTimer::singleShot(0, this, &VUKEnterDataModeController::showSelectBatchType); });
    connect(m_mode.get(), &VUKEnterDataMode::formTypePickerClosing, this,
        &VUKEnterDataModeController::closeSelectBatchType);
}

// Replaces the tips object as a whole, so whatever the former one had under way is lost. The reset
// observer reads m_tips when it runs and therefore finds the new object.
void VUKEnterDataModeController::setTipsDelay(std::unique_ptr<VUKEnterDataTips::Delay> delay)
{
    m_tips = std::make_unique<VUKEnterDataTips>(tipsActions(), std::move(delay));
}

// Takes things down in order of dependence: callbacks first, then the section controllers, and the
// mode last, because the controllers refer to its sections.
VUKEnterDataModeController::~VUKEnterDataModeController()
{
    // The observer's callback uses m_tips, so it has to be gone before the tips are.
    m_tipResetObserver.reset();
    m_tips.reset();
    if (m_tipsWindow)
        m_tipsWindow->removeEventFilter(this);
    // The tips are children of this object and outlive its members, among them the delegate they
    // point to. Clearing the delegate first keeps close() from calling into it.
    for (VUKTooltip *tip : {m_toolsTip, m_formTypeTip, m_shortcutsTip}) {
        if (tip) {
            tip->setDelegate(nullptr);
            tip->close();
        }
    }
    // Signals the mode might send while it is being destroyed must not reach slots that work on
    // lists already emptied.
    if (m_mode)
        m_mode->disconnect(this);
    // The page pane goes with this object's children, after the members.
    if (m_media)
        m_media->guidesView()->setDelegate(nullptr);
    m_sectionTabs.clear();
    m_sectionControllers.clear();
    m_retiredTab.reset();
    m_retiredController.reset();
    m_mode.reset();
}

// Builds a row of controls above a split view: page pane first, sections area second. The sections
// area puts field help, section tabs and form-type picker side by side, and the last two take
// turns by being shown and hidden. Texts that depend on the document are left to
// refreshControls().
QWidget *VUKEnterDataModeController::makeView()
{
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    // Every line of height goes to the page and the records.
    column->setSpacing(0);

    auto *tools = new QHBoxLayout;
    m_previousPage = new QToolButton(view);
    m_previousPage->setArrowType(Qt::LeftArrow);
    m_nextPage = new QToolButton(view);
    m_nextPage->setArrowType(Qt::RightArrow);
    m_pageLabel = new QLabel(view);
    m_pagePopUp = new QComboBox(view);
    // The first item is the pop-up's title; the pages follow it.
    m_pagePopUp->addItem(VUKBundle::text(QStringLiteral("ImagePopUpTitle"), VUKBundle::MissingKey::EmptyText));
    // The help link sits between the pop-up and the form type's button, and
    // the keyboard comes to it in that order.
    m_linkView = new VUKLinkLabel(
        VUKBundle::text(QStringLiteral("EnterDataOnlineHelpLink"), VUKBundle::MissingKey::EmptyText), view);
    // Checked means that the picker is open; closeSelectBatchType() relies on this to know whether
    // there is something to close.
    m_formTypeButton = new QPushButton(view);
    m_formTypeButton->setCheckable(true);
    m_fieldHelpButton = new VUKHighLightInButtonCell(view);
    m_fieldHelpButton->setCheckable(true);
    m_fieldHelpButton->setIcon(fieldHelpIcon());
    m_fieldHelpButton->setIconSize(QSize(16, 16));
    m_next = new QPushButton(view);
    m_instructionsButton = new VUKMenuContainedButton(view);
    m_instructionsButton->setIcon(
        QIcon(VUKBundle::mainBundle().pathForResource(QStringLiteral("images/Instructions"), QStringLiteral("png"))),
        QSize(16, 16));
    m_instructionsButton->setTitle(
        VUKBundle::text(QStringLiteral("InstructionsButton"), VUKBundle::MissingKey::EmptyText));
    m_instructionsButton->setToolTip(
        VUKBundle::text(QStringLiteral("InstructionsButtonToolTip"), VUKBundle::MissingKey::EmptyText));
    // The width is rounded up so the title is not cut: a content width of 83.2 gives 84. The
    // height is taken from the Next button, so the two look alike.
    m_instructionsButton->setFixedSize(
        static_cast<int>(std::ceil(m_instructionsButton->contentSize().width())), m_next->sizeHint().height());
    for (QWidget *w : {static_cast<QWidget *>(m_previousPage), static_cast<QWidget *>(m_nextPage),
             static_cast<QWidget *>(m_pageLabel), static_cast<QWidget *>(m_pagePopUp)})
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(m_linkView);
    tools->addWidget(m_formTypeButton);
    tools->addWidget(m_fieldHelpButton);
    tools->addWidget(m_next);
    column->addLayout(tools);

    // The divider keeps its distance from both ends, as the main window's does.
    m_splitView = new VUKSplitView(view);
    // Made a child of this object, so it is destroyed after the members; the destructor therefore
    // detaches the guide delegate by hand.
    m_media = new VUKMediaImageViewController(*m_prompts, m_defaults, QUrl(), this);
    m_highlight = new VUKImageFocusedViewController(m_defaults, this);
    // Both adapters find the current section at each call, so they are connected once here and
    // stay in place when the document or section changes.
    m_highlightSection = std::make_unique<CurrentSectionRectangles>(m_mode);
    m_highlight->setSectionController(m_highlightSection.get());
    m_media->setImageFocusedViewController(m_highlight);
    m_guideSection = std::make_unique<CurrentSectionGuide>(m_mode);
    m_media->guidesView()->setDelegate(m_guideSection.get());
    m_media->setModeType(1);
    // The zoom is kept under the project's id, and displayContent() brings it back for the next
    // page of that project.
    connect(m_media, &VUKMediaImageViewController::zoomChosen, this, [this](std::int32_t mode, double scale) {
        if (m_session.batchInfo)
            m_zoomMemory.remember(m_session.batchInfo->projectId(), {mode, scale});
    });
    m_splitView->addWidget(m_media->view());
    // The instructions button floats over the image pane's top-right corner; the pane's tool strip leaves
    // room for it.
    m_instructionsButton->setParent(m_media->view());
    // The strip must end left of the button: a button 84 wide, 10 from the edge, gives 84 + 10 + 4
    // = 98, which leaves 4 pixels between them.
    m_media->setToolViewTrailingOffset(m_instructionsButton->width() + InstructionsInsetRight + 4);
    // The button is in no layout, so it has to be moved by hand when the pane changes size;
    // eventFilter() does that.
    m_media->view()->installEventFilter(this);
    placeInstructionsButton();

    m_sectionsArea = new QWidget(m_splitView);
    auto *row = new QHBoxLayout(m_sectionsArea);
    row->setContentsMargins(0, 0, 0, 0);
    m_help = std::make_unique<VUKHtmlTextView>(m_makeWebView(), *m_opener);
    m_help->widget()->setParent(m_sectionsArea);
    m_help->widget()->setMinimumWidth(FieldHelpWidth);
    // Hidden until showFieldHelp() opens it, according to the stored setting or the button.
    m_help->widget()->hide();
    row->addWidget(m_help->widget());
    m_tabs = new VUKTabView(m_sectionsArea);
    m_tabs->setDelegate(this);
    row->addWidget(m_tabs, 1);

    m_formTypesView = new VUKFormTypesView(m_sectionsArea);
    m_formTypesView->setPointerTarget(m_formTypeButton);
    auto *picker = new QVBoxLayout(m_formTypesView);
    auto *lists = new QHBoxLayout;
    m_formTypes = new QListWidget(m_formTypesView);
    lists->addWidget(m_formTypes, 1);
    auto *about = new QVBoxLayout;
    m_description = std::make_unique<VUKHtmlTextView>(m_makeWebView(), *m_opener);
    m_description->widget()->setParent(m_formTypesView);
    about->addWidget(m_description->widget(), 1);
    m_formFields = new VUKListFormFieldsController(this);
    m_formFieldsView = new QTreeView(m_formTypesView);
    m_formFieldsView->setHeaderHidden(true);
    // The field list is for reading: a click in it must not look like a choice.
    m_formFieldsView->setSelectionMode(QAbstractItemView::NoSelection);
    m_formFieldsView->setModel(m_formFields);
    // A model reset leaves the tree collapsed, and choosing another form type resets the model.
    // Connected after setModel(), so the view's own reset has already run when the rows are
    // expanded.
    connect(m_formFields, &QAbstractItemModel::modelReset, m_formFieldsView, &QTreeView::expandAll);
    about->addWidget(m_formFieldsView, 1);
    lists->addLayout(about, 1);
    picker->addLayout(lists, 1);
    auto *buttons = new QHBoxLayout;
    m_formTypesCancel = new QPushButton(
        VUKBundle::text(QStringLiteral("CancelButton"), VUKBundle::MissingKey::EmptyText), m_formTypesView);
    m_formTypesDone
        = new QPushButton(VUKBundle::text(QStringLiteral("Done"), VUKBundle::MissingKey::EmptyText), m_formTypesView);
    buttons->addStretch();
    buttons->addWidget(m_formTypesCancel);
    buttons->addWidget(m_formTypesDone);
    picker->addLayout(buttons);
    m_formTypesView->hide();
    // Closed by Escape, Cancel, Done or a move to another page, the picker
    // gives the keyboard back to the field it left; that field gone (the
    // document laid out anew), to the field the section has selected.
    new VUKKeyboardReturn(m_formTypesView, [this]() -> QWidget * {
        const VUKDataSectionController *section = currentSectionController();
        return section ? section->grid(section->section().selectedGrid()) : nullptr;
    });
    // Has the same stretch as the tabs, so it takes over their room while they are hidden.
    row->addWidget(m_formTypesView, 1);
    m_splitView->addWidget(m_sectionsArea);
    // The sections area is empty until a document is shown: without a share
    // of its own the divider would start at the bottom and hide the grids.
    // The height the window gains or loses is the page's.
    m_splitView->setStretchFactor(0, 1);
    m_splitView->setStretchFactor(1, 0);
    m_splitView->setSizes({1, 1});
    // Where the keyer left the divider, for every set; at first the page
    // takes a little over half, so that the records below it show too, until
    // the first page laid out shares the height as the records need
    // (fitSplit()).
    m_splitAutosave = new VUKSplitViewAutosave(m_splitView, m_defaults, QStringLiteral("EnterDataSplitView"), {51, 49});
    column->addWidget(m_splitView, 1);

    // Looks the key up among the form types alone, leaving out the headings, and keeps the list
    // row of each candidate in step. With rows heading, type, type, heading, type the candidates'
    // rows are {1, 2, 4}, so a match at position 2 selects row 4.
    new FormTypeKeys(m_formTypes, [this](const QString &typed) {
        QList<VUKFormTypesList::Item> items;
        QList<int> rows;
        for (int r = 0; r < m_formTypes->count(); ++r) {
            if (m_formTypes->item(r)->data(TypeRole).isValid()) {
                VUKFormTypesList::Item item;
                item.shortcut = m_formTypes->item(r)->data(TypeRole + 1).toString();
                items.append(item);
                rows.append(r);
            }
        }
        const qsizetype found = VUKFormTypesList::indexForKey(items, typed);
        return found < 0 ? qsizetype(-1) : qsizetype(rows.at(found));
    });

    // The picker closes before the page changes, so that the Next button and the section tabs are
    // back when the other document appears. The arrow on the other side does the same.
    connect(m_previousPage, &QToolButton::clicked, this, [this] {
        closeSelectBatchType();
        m_window.selectPrevDocument();
    });
    connect(m_nextPage, &QToolButton::clicked, this, [this] {
        closeSelectBatchType();
        m_window.selectNextDocument();
    });
    // Uses activated, which reports the user's choice and not changes made by code. Otherwise
    // refreshControls(), which refills the pop-up and sets its index, would open pages by itself.
    connect(m_pagePopUp, &QComboBox::activated, this, &VUKEnterDataModeController::openMediaFile);
    // Uses clicked rather than toggled: showSelectBatchType() and closeSelectBatchType() set the
    // checked state themselves and would otherwise call each other through this connection.
    connect(m_formTypeButton, &QPushButton::clicked, this, [this](bool on) {
        if (on)
            showSelectBatchType();
        else
            closeSelectBatchType();
    });
    // The choice is stored here, on the user's click, and not in showFieldHelp(), which
    // displayContent() also calls with the stored value.
    connect(m_fieldHelpButton, &QToolButton::clicked, this, [this](bool on) {
        showFieldHelp(on, true);
        m_defaults.setObject(kVUKreferencesShowFieldHelp, on);
    });
    connect(m_next, &QPushButton::clicked, this, &VUKEnterDataModeController::navigateNext);
    connect(m_linkView, &QLabel::linkActivated, this, [this] {
        // An offline service tells the user itself; without one there is no help.
        if (m_services.links)
            m_services.links->launchLinkURLWithString(QStringLiteral("LinkOnlineHelp"));
        else
            QApplication::beep();
    });
    connect(m_instructionsButton, &VUKMenuContainedButton::clicked, this,
        &VUKEnterDataModeController::showProjectInstructions);
    // Runs for mouse, arrow keys and shortcut keys alike. Done is available on a form type but not
    // on a heading, and the description follows the row.
    connect(m_formTypes, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = m_formTypes->currentItem();
        m_formTypesDone->setEnabled(item && item->data(TypeRole).isValid());
        loadDescription();
    });
    // Activating a row does the same as Done. It can also happen on a heading, which
    // chooseFormType() turns away.
    connect(m_formTypes, &QListWidget::itemActivated, this, &VUKEnterDataModeController::chooseFormType);
    connect(m_formTypesDone, &QPushButton::clicked, this, &VUKEnterDataModeController::chooseFormType);
    // Cancel tells the mode that nothing was chosen instead of hiding the picker itself; the
    // mode's formTypePickerClosing signal is what leads to closeSelectBatchType().
    connect(m_formTypesCancel, &QPushButton::clicked, this, [this] {
        if (m_mode)
            m_mode->documentTypeSelectionDidEnd(false);
    });
    // Escape in the picker is its Cancel, while the keyer may cancel.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_formTypesView);
    // Limits Escape to times when the keyboard is inside the picker, so that the key keeps its
    // other uses in the grids.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_formTypesCancel->isEnabled())
            m_formTypesCancel->click();
    });
    return view;
}

// ---- Showing --------------------------------------------------------------------

void VUKEnterDataModeController::displayContent()
{
    // No mode means no session data, and so nothing to show.
    if (!m_mode)
        return;
    // Makes sure the widgets exist: the highlight and page pane used below are created in
    // makeView().
    view();
    showFieldHelp(m_defaults.boolForKey(kVUKreferencesShowFieldHelp));
    if (m_services.imageViewer)
        m_services.imageViewer->setImageUrls(m_mode->pageURLs());
    // Switched on before reloadData(), because rebuildTabs() reads this state and may switch the
    // highlight off for a simple form. The other way round, that decision would be overwritten.
    m_highlight->setHighLightEnabled(true);
    const QUrl page = m_mode->selectedMediaURL();
    // A page that is missing or unreadable has no size: the form then spans the page.
    m_mode->setPageSize(
        page.isEmpty() ? QSizeF() : VUKPageImageReader::unitSizeOfFile(page.toLocalFile()).value_or(QSizeF()));
    // Comes after setPageSize(), so the sections are loaded with the size of this page and not of
    // the one before.
    m_mode->reloadData();
    m_window.setNextMode(VUKMainWindowControlling::EnterDataMode);
    m_media->setMediaURL(page);
    // Applied after the page has been set, since the zoom is meant for the image now shown. A
    // project with nothing remembered keeps the pane's present zoom.
    if (const auto zoom = m_zoomMemory.zoomForProject(m_session.batchInfo->projectId()))
        m_media->showZoom(VUKPageZoomMemory::modeToRestore(*zoom), zoom->scale);
    refreshControls();
    focusKeying();
    // The view may have moved to another window since the last time, and hideContent() clears the
    // pointer. The filter is taken off the old window and put on the present one, so that dialogs
    // opening over it reach the tips.
    if (m_tipsWindow != view()->window()) {
        if (m_tipsWindow)
            m_tipsWindow->removeEventFilter(this);
        m_tipsWindow = view()->window();
        m_tipsWindow->installEventFilter(this);
    }
    // Last, when the controls the tips point to are in place and the window is being watched.
    m_tips->documentShown();
}

// The window filter and the tips are stopped even without a mode; the rest needs one. Clearing
// m_tipsWindow makes the next displayContent() install the filter again.
void VUKEnterDataModeController::hideContent()
{
    if (m_tipsWindow)
        m_tipsWindow->removeEventFilter(this);
    m_tipsWindow = nullptr;
    m_tips->modeHidden();
    if (!m_mode)
        return;
    m_mode->hideContent();
    if (m_media)
        m_media->guidesView()->setGuidesMode(false);
    if (m_services.imageViewer)
        m_services.imageViewer->close();
}

bool VUKEnterDataModeController::canNavigateForward()
{
    return m_mode && m_mode->canNavigateForward();
}

bool VUKEnterDataModeController::canNavigateBackvard()
{
    return m_mode && m_mode->canNavigateBackvard();
}

// ---- Menu commands -------------------------------------------------------------------

VUKEnterDataMenu::Situation VUKEnterDataModeController::menuSituation() const
{
    // Gathered afresh for each question, so the menu's answers cannot lag behind the screen.
    VUKEnterDataMenu::Situation situation;
    // Asks whether the picker itself was hidden, not whether it can be seen, so the answer is
    // right even while the window is out of sight.
    situation.pickerOpen = m_formTypesView && !m_formTypesView->isHidden();
    situation.formTypeButtonEnabled = m_formTypeButton && m_formTypeButton->isEnabled();
    const VUKEnterDataMode *mode = m_mode.get();
    // With three sections, index 2 gives 3 >= 3, the last. No sections and index -1 give 0 >= 0,
    // which counts as last too, as does having no mode.
    situation.lastSection = !mode || mode->currentSectionIndex() + 1 >= mode->sectionCount();
    if (const VUKDataSectionController *shown = currentSectionController())
        situation.section = &shown->commands();
    situation.pageShown = m_media && !m_media->mediaURL().isEmpty();
    situation.imageViewer = m_services.imageViewer != nullptr;
    return situation;
}

bool VUKEnterDataModeController::handlesMenuCommand(const QString &action) const
{
    return VUKEnterDataMenu::handles(action);
}

bool VUKEnterDataModeController::isMenuItemEnabled(const QString &action) const
{
    return VUKEnterDataMenu::isMenuItemEnabled(action, menuSituation());
}

QString VUKEnterDataModeController::menuItemTitleKey(const QString &action) const
{
    return VUKEnterDataMenu::titleKey(action, menuSituation());
}

void VUKEnterDataModeController::perform(const QString &action)
{
    // Checked again here, because the state may have changed since the menu was last drawn. Names
    // are then tried in turn, with the section's own commands last; an unknown name does nothing.
    if (!isMenuItemEnabled(action))
        return;
    if (action == VUKEnterDataMenu::NavigateNext) {
        navigateNext();
    } else if (action == VUKEnterDataMenu::NavigatePrevious) {
        navigatePrevious();
    } else if (action == VUKEnterDataMenu::ShowChooseBatchType) {
        // From the menu: opens the picker when its button is off.
        if (m_formTypeButton && !m_formTypeButton->isChecked())
            showSelectBatchType();
    } else if (const VUKEnterDataMenu::ZoomCommand *zoom = VUKEnterDataMenu::zoomCommand(action)) {
        m_media->zoomWithMode(zoom->zoomMode);
    } else if (action == VUKEnterDataMenu::ShowImageViewer) {
        showImageViewer();
    } else if (action == VUKEnterDataMenu::FocusNextPane) {
        focusPane(VUKPaneFocus::Direction::Forward);
    } else if (action == VUKEnterDataMenu::FocusPreviousPane) {
        focusPane(VUKPaneFocus::Direction::Backward);
    } else if (const auto command = VUKDataSectionActions::actionNamed(action)) {
        if (VUKDataSectionController *shown = currentSectionController())
            shown->perform(*command);
    }
}

void VUKEnterDataModeController::setContextMenu(ContextMenu popUp)
{
    // Kept for sections made later, which get it in insertTab(), and passed at once to those
    // already there.
    m_contextMenu = std::move(popUp);
    for (const auto &controller : m_sectionControllers)
        controller->setContextMenu(m_contextMenu);
}

// Returns null when the mode has no current section (index -1) and also when the lists do not
// reach that index yet, as while the tabs are being rebuilt. Callers must test the result.
VUKDataSectionController *VUKEnterDataModeController::currentSectionController() const
{
    const qint64 index = m_mode ? m_mode->currentSectionIndex() : -1;
    return index >= 0 && index < qint64(m_sectionControllers.size()) ? m_sectionControllers[std::size_t(index)].get()
                                                                     : nullptr;
}

void VUKEnterDataModeController::refreshControls()
{
    // Does nothing before the view has been built. Otherwise it brings the row of controls in line
    // with the mode, and may be called as often as needed.
    if (!m_mode || !m_next)
        return;
    const VUKBatchInfo &info = m_mode->batchInfo();
    m_next->setText(VUKBundle::text(m_mode->nextButtonTitleKey(), VUKBundle::MissingKey::EmptyText));
    const auto arrows = m_mode->pageArrows();
    m_previousPage->setEnabled(arrows.previous);
    m_nextPage->setEnabled(arrows.next);
    m_pageLabel->setText(pageNumber(info.currentDocIndex(), info.docCount()));
    // Removes from position 1 until the title alone is left; item 0 stays, because the page
    // numbers rely on it being there.
    while (m_pagePopUp->count() > 1)
        m_pagePopUp->removeItem(1);
    // The loop starts at 1 and leaves out the first name: four names give the items 1, 2 and 3,
    // each with the total 3. An item's position thus equals its page number.
    const qint64 names = info.imageNames().size();
    for (qint64 n = 1; n < names; ++n)
        m_pagePopUp->addItem(pageNumber(n, names - 1));
    m_pagePopUp->setCurrentIndex(0);
    // While a form type must be chosen, the button names none and counts as checked. In the other
    // case the checked state is left alone, since the picker may be open at this moment.
    if (m_mode->forceSelection()) {
        m_formTypeButton->setText(
            VUKBundle::text(QStringLiteral("NoFormTypeSelected"), VUKBundle::MissingKey::EmptyText));
        m_formTypeButton->setChecked(true);
    } else {
        m_formTypeButton->setText(m_mode->displayNameForDocType(info.currentDocType()));
    }
}

// ---- Sections ----------------------------------------------------------------------

void VUKEnterDataModeController::rebuildTabs()
{
    // No field of the new sections is chosen yet: the last page's stays off the page.
    if (m_highlight)
        m_highlight->setHighLightRect(QRectF());
    // The lists were emptied by sectionsAboutToBeReset, so each index equals the list's size and
    // the tabs are appended in section order.
    for (qint64 n = 0; n < m_mode->sectionCount(); ++n)
        insertTab(n);
    // A simple form's fields are not placed on the page: no highlight for it.
    if (!m_highlight)
        return;
    // An empty answer means the highlight is to stay as it is. Otherwise the highlight and its
    // button are set together, so the button cannot switch on what the form does not support.
    if (const std::optional<bool> on = m_mode->highlightForCurrentDocument(m_highlight->isHighLightEnabled())) {
        m_highlight->setHighLightEnabled(*on);
        m_media->highlightsButton()->setEnabled(*on);
    }
}

// Makes the controller and tab for a section the mode already has at this index, and puts them at
// the same position in both lists. The section's data is not loaded here; selectTab() does that
// the first time the section is chosen.
void VUKEnterDataModeController::insertTab(qint64 index)
{
    auto controller = std::make_unique<VUKDataSectionController>(
        *m_mode->section(index), m_validator.get(), *m_prompts, &m_defaults);
    controller->setColumnsInfo(m_services.columnsInfo);
    controller->setOnlineServiceLinks(m_services.links);
    controller->setContextMenu(m_contextMenu);
    // A move to another cell updates three places at once: the help text, the highlight on the
    // page and the record guide.
    connect(controller.get(), &VUKDataSectionController::selectionDidChangeToFocusRect, this,
        [this](const QRectF &rect, const QPointF &coordinate) {
            reloadFieldHelpPanel();
            m_highlight->setHighLightRect(rect);
            m_media->guidesView()->setCoordinate(coordinate);
        });
    // The address of this object identifies the tab. An index would shift when a section is added
    // or removed before it; the address stays the same, also when the pointer moves into the list.
    auto tab = std::make_unique<VUKViewController>();
    tab->setView(controller->view());
    const auto at = std::ptrdiff_t(index);
    if (m_tabs) {
        // The tab view may select the tab while adding it. The flag keeps
        // tabViewDidSelectTabWithIdentifier() from passing that on to the mode as if the user had
        // clicked, at a time when the lists do not hold the tab yet.
        m_selectingTab = true;
        // Appending lets the first section take the place of the empty tab.
        const QVariant identifier = QVariant::fromValue<QObject *>(tab.get());
        if (index >= qint64(m_sectionTabs.size()))
            m_tabs->addTabWithName(sectionTitle(index), identifier, tab.get());
        else
            m_tabs->insertTabWithName(sectionTitle(index), identifier, tab.get(), index);
        m_selectingTab = false;
    }
    // Both lists get their entry at the same position; entries behind it move up by one in each.
    m_sectionTabs.insert(m_sectionTabs.begin() + at, std::move(tab));
    m_sectionControllers.insert(m_sectionControllers.begin() + at, std::move(controller));
}

void VUKEnterDataModeController::removeTab(qint64 index)
{
    if (index < 0 || index >= qint64(m_sectionTabs.size()))
        return;
    // The tab leaves the tab view while its identifying object is still in the list, with the flag
    // set because the tab view may select a neighbour in its place.
    if (m_tabs) {
        m_selectingTab = true;
        m_tabs->removeTabWithIdentifier(QVariant::fromValue<QObject *>(m_sectionTabs[std::size_t(index)].get()));
        m_selectingTab = false;
    }
    // The section's own button may have asked: its controller and view stay
    // alive (hidden) until the next removal or reload.
    m_retiredTab = std::move(m_sectionTabs[std::size_t(index)]);
    // Storing the new pair destroys the one retired before, so no more than one removed section is
    // kept.
    m_retiredController = std::move(m_sectionControllers[std::size_t(index)]);
    if (QWidget *view = m_retiredTab->view())
        view->hide();
    // The moved entries are null by now. They are erased from both lists at once, so that the
    // positions match the mode's indexes again.
    m_sectionTabs.erase(m_sectionTabs.begin() + std::ptrdiff_t(index));
    m_sectionControllers.erase(m_sectionControllers.begin() + std::ptrdiff_t(index));
}

void VUKEnterDataModeController::retitleTabs(qint64 first)
{
    if (!m_tabs)
        return;
    // Tabs before the first changed one keep their titles. With three tabs and first = 1, indexes
    // 1 and 2 are titled 2 and 3; a negative first starts at 0.
    for (qint64 m = std::max<qint64>(first, 0); m < qint64(m_sectionTabs.size()); ++m)
        m_tabs->setTitleForTabWithIdentifier(
            sectionTitle(m), QVariant::fromValue<QObject *>(m_sectionTabs[std::size_t(m)].get()));
}

// Answers the mode's change of section: loads the section if it is new, brings its tab forward,
// then updates the controls, Tab order and keyboard. An index outside the list is ignored.
void VUKEnterDataModeController::selectTab(qint64 index)
{
    if (index < 0 || index >= qint64(m_sectionTabs.size()))
        return;
    VUKDataSectionController *controller = m_sectionControllers[std::size_t(index)].get();
    // The grids take their columns once the section has loaded.
    if (!controller->property("prepared").toBool()) {
        // Set before reloadData(), so that a selection arriving during the load does not start a
        // second one. The mark lives on the controller, so a section made anew is loaded again.
        controller->setProperty("prepared", true);
        controller->reloadData();
    }
    if (m_tabs) {
        // The mode already has this section as its current one; without the flag the tab view's
        // report would send the choice back to it.
        m_selectingTab = true;
        m_tabs->selectTabWithIdentifier(QVariant::fromValue<QObject *>(m_sectionTabs[std::size_t(index)].get()));
        m_selectingTab = false;
    }
    refreshControls();
    // Repeated for each selection, since the order starts with the fields of the section now
    // shown.
    orderTabStops();
    focusKeying();
}

namespace {

// The widgets inside `root` that Tab stops at, in their Tab order.
QList<QWidget *> tabStops(QWidget *root)
{
    // Hidden and disabled widgets are included; callers that need a widget able to take the
    // keyboard now must check that themselves.
    QList<QWidget *> stops;
    // Qt's focus chain is a ring through the whole window, so the walk ends when it is back at the
    // root, and widgets outside the root have to be skipped.
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        // Tests the Tab bit of the policy: StrongFocus contains it and counts, ClickFocus does
        // not.
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !stops.contains(w))
            stops.append(w);
    }
    return stops;
}

} // namespace

void VUKEnterDataModeController::orderTabStops()
{
    // Puts the current section's stops first, then those of the page pane, then the rest of the
    // view. It needs the widgets and a section, so selectTab() calls it once both are there.
    VUKDataSectionController *section = currentSectionController();
    if (!section || !m_media || !m_tabs)
        return;
    // The section tabs keep their place just before the section they hold
    // (Qt moves a widget's children along with it in the Tab order).
    QList<QWidget *> order = tabStops(section->view());
    // The whole view contains the page pane as well; what is already in the list is not added
    // twice, so the pane's stops keep their earlier place.
    for (QWidget *rest : {m_media->view(), view()}) {
        for (QWidget *stop : tabStops(rest)) {
            if (!order.contains(stop) && stop != m_tabs && !m_tabs->isAncestorOf(stop))
                order.append(stop);
        }
    }
    // The instructions button ends the page's tool strip, as it does on screen.
    QWidget *strip = m_media->toolsView();
    // Stays -1 when the strip has no stop, and the button then keeps its place.
    qsizetype lastTool = -1;
    for (qsizetype n = 0; n < order.size(); ++n) {
        if (strip->isAncestorOf(order.at(n)))
            lastTool = n;
    }
    if (const qsizetype at = order.indexOf(m_instructionsButton); at >= 0 && lastTool >= 0) {
        order.removeAt(at);
        // Removing the button shifts later entries down by one. With the button at 1 and the last
        // tool at 3, that tool moves to 2 and the button goes in at 3; with the button at 4 and
        // the last tool at 2, it also goes in at 3. Either way it follows the tool directly.
        order.insert(at < lastTool ? lastTool : lastTool + 1, m_instructionsButton);
    }
    // Linking neighbours pair by pair from the front makes the whole list one sequence.
    for (qsizetype n = 1; n < order.size(); ++n)
        QWidget::setTabOrder(order.at(n - 1), order.at(n));
}

void VUKEnterDataModeController::focusKeying()
{
    // After the mode has settled on its section and cell (a page shown, a
    // section or form type changed): the keyer's next key goes to the field.
    QTimer::singleShot(0, this, [this] {
        // The divider is set before the focus moves, so the grid already has its final height when
        // it takes the keyboard.
        fitSplit();
        if (VUKDataSectionController *section = currentSectionController())
            section->focusSelectedGrid();
    });
}

void VUKEnterDataModeController::fitSplit()
{
    // Happens at most once, and not at all when the autosave has restored a divider position: the
    // keyer's own choice goes before the computed one.
    if (m_splitFitted || !m_splitView || (m_splitAutosave && m_splitAutosave->restored()))
        return;
    const VUKDataSectionController *section = currentSectionController();
    const VUKGridView *records = section ? section->detailsGrid() : nullptr;
    // Measured on a page laid out with its records (not under the picker, not a form without records).
    if (!records || !records->isVisible() || !m_splitView->isVisible() || m_splitView->count() != 2)
        return;
    // Marked after the checks above, so an attempt made too early is repeated at the next
    // focusKeying().
    m_splitFitted = true;
    VUKKeyingSplit::Sections sections;
    // What the sections area needs besides the record rows: 400 high with a record viewport of 250
    // gives 150 that stays fixed however many rows show.
    sections.fixed = m_sectionsArea->height() - records->viewport()->height();
    sections.rowHeight = records->verticalHeader()->defaultSectionSize();
    sections.recordRows = records->model() ? records->model()->rowCount() : 0;
    // The handle takes part of the height: 800 with a handle of 6 leaves 794 to share.
    const VUKKeyingSplit::Sizes sizes
        = VUKKeyingSplit::sizes(m_splitView->height() - m_splitView->handleWidth(), sections);
    m_splitView->setSizes({sizes.page, sizes.sections});
    // Within the distance the divider keeps from both ends.
    m_splitView->keepWithinLimits();
}

void VUKEnterDataModeController::tabViewDidSelectTabWithIdentifier(VUKTabView *, const QVariant &identifier)
{
    // Lets through the user's own clicks alone. The mode is then told, and its
    // currentSectionChanged signal leads back to selectTab(). An identifier found in no entry,
    // such as that of the empty tab, changes nothing.
    if (m_selectingTab || !m_mode)
        return;
    for (std::size_t n = 0; n < m_sectionTabs.size(); ++n) {
        if (QVariant::fromValue<QObject *>(m_sectionTabs[n].get()) == identifier)
            m_mode->selectSectionAtIndex(qint64(n));
    }
}

// ---- The keyer's actions -------------------------------------------------------------

void VUKEnterDataModeController::navigateNext()
{
    if (!m_mode)
        return;
    // Takes the keyboard out of the cell first, so that an editor which commits on losing it has
    // done so before the mode moves on.
    if (VUKDataSectionController *section = currentSectionController())
        section->view()->setFocus();
    m_mode->navigateNext();
    // The step may have changed the page, the section or the title of the Next button, so the
    // controls are read again from the mode.
    refreshControls();
    focusKeying();
}

void VUKEnterDataModeController::navigatePrevious()
{
    // Asks the window for the previous document and does not step through sections. The picker
    // closes first, and the keyboard leaves the cell as in navigateNext().
    closeSelectBatchType();
    if (VUKDataSectionController *section = currentSectionController())
        section->view()->setFocus();
    m_window.selectPrevDocument();
}

void VUKEnterDataModeController::openMediaFile(int item)
{
    // The pop-up is a list of pages to open, not a page shown: the label beside it names the page shown.
    if (m_pagePopUp)
        m_pagePopUp->setCurrentIndex(0);
    VUKImageViewer *viewer = m_services.imageViewer;
    // Item 0 is the pop-up's title and opens nothing. The viewer counts from 0, so item 3 opens
    // its image 2.
    if (item <= 0 || !viewer)
        return;
    viewer->showImageAtIndex(item - 1);
    viewer->showAndActivate();
}

void VUKEnterDataModeController::showImageViewer()
{
    // The current document's index counts from 1, like the pop-up's items, so it can be passed as
    // if the user had chosen it.
    if (m_mode)
        openMediaFile(int(m_mode->batchInfo().currentDocIndex()));
}

// ---- Panes ----------------------------------------------------------------------------

namespace {

bool takesKeyboardNow(const QWidget *widget)
{
    // isVisible() is false as soon as one parent is hidden, so the controls under a hidden tab are
    // left out as well.
    return widget->isVisible() && widget->isEnabled();
}

} // namespace

// Lists the places that moving between panes can stop at, as two lists in step: a stop's position
// in one finds its widget in the other. The records come first, then the page tools, the page
// controls and the section's commands.
VUKEnterDataModeController::PaneStops VUKEnterDataModeController::paneStops() const
{
    PaneStops panes;
    if (!isViewLoaded() || !m_media)
        return panes;
    const auto add = [&panes](QWidget *widget, VUKPaneFocus::Pane pane) {
        panes.widgets.append(widget);
        panes.stops.append({pane, takesKeyboardNow(widget)});
    };
    // The records pane has a single stop: the picker's list while the picker is open, otherwise
    // the grid that the section has selected.
    VUKDataSectionController *section = currentSectionController();
    const bool pickerOpen = m_formTypesView && !m_formTypesView->isHidden();
    if (pickerOpen)
        add(m_formTypes, VUKPaneFocus::Records);
    else if (section)
        add(section->section().selectedGrid() == VUKDataSection::DetailsGrid ? section->detailsGrid()
                                                                             : section->headerGrid(),
            VUKPaneFocus::Records);
    // The cast is needed because view() is not const. The view is known to be loaded at this
    // point, so the call builds nothing.
    QWidget *root = const_cast<VUKEnterDataModeController *>(this)->view();
    for (QWidget *stop : tabStops(m_media->view()))
        add(stop, VUKPaneFocus::PageTools);
    // What lies outside the split view is the row of controls at the top.
    for (QWidget *stop : tabStops(root)) {
        if (!m_splitView->isAncestorOf(stop))
            add(stop, VUKPaneFocus::PageControls);
    }
    // With the picker open the section's tabs are hidden, so its commands are no place to go. The
    // grids are skipped, as they belong to the records pane.
    if (section && !pickerOpen) {
        for (QWidget *stop : tabStops(section->view())) {
            if (stop != section->headerGrid() && stop != section->detailsGrid())
                add(stop, VUKPaneFocus::SectionCommands);
        }
    }
    return panes;
}

// Names the pane that holds a widget, testing inner areas before those that contain them: the
// split view surrounds the page pane and the sections, so testing it earlier would hide them. A
// widget in none of the panes gives no value.
std::optional<VUKPaneFocus::Pane> VUKEnterDataModeController::paneOf(const QWidget *widget) const
{
    if (!widget || !isViewLoaded() || !m_media)
        return std::nullopt;
    const auto within
        = [widget](const QWidget *area) { return area && (area == widget || area->isAncestorOf(widget)); };
    if (within(m_media->view()))
        return VUKPaneFocus::PageTools;
    if (const VUKDataSectionController *section = currentSectionController(); section && within(section->view())) {
        const bool inGrid = within(section->headerGrid()) || within(section->detailsGrid());
        return inGrid ? VUKPaneFocus::Records : VUKPaneFocus::SectionCommands;
    }
    // Widgets of the current section were dealt with above, so what remains inside the tab view is
    // the tabs themselves.
    if (within(m_formTypesView) || within(m_tabs))
        return VUKPaneFocus::Records;
    if (within(m_splitView))
        return std::nullopt; // the field help
    if (within(const_cast<VUKEnterDataModeController *>(this)->view()))
        return VUKPaneFocus::PageControls;
    return std::nullopt;
}

void VUKEnterDataModeController::focusPane(VUKPaneFocus::Direction direction)
{
    const PaneStops panes = paneStops();
    // Starts from the pane that has the keyboard now, or from no pane when it is elsewhere. A
    // negative result means there is nowhere to go, and the keyboard stays put.
    const qsizetype next = VUKPaneFocus::nextStop(panes.stops, paneOf(QApplication::focusWidget()), direction);
    if (next < 0)
        return;
    if (panes.stops.at(next).pane == VUKPaneFocus::Records && panes.widgets.at(next) != m_formTypes) {
        // Back in the field where keying stopped.
        if (VUKDataSectionController *section = currentSectionController())
            section->focusSelectedGrid();
        return;
    }
    // Given as a Tab move, so that the widget reacts as it does when reached with the Tab key.
    panes.widgets.at(next)->setFocus(Qt::TabFocusReason);
}

void VUKEnterDataModeController::showProjectInstructions()
{
    if (!m_session.batchInfo || !m_session.configData)
        return;
    // Made at the first request and kept, so later requests use the same dialog and web view.
    if (!m_instructions) {
        m_instructions = std::make_unique<VUKProjectInstructionsDialog>(*m_prompts, *m_opener, m_makeWebView());
    }
    const VUKOnlineServiceLinks *service = m_services.links;
    VUKCConfigManager &config = *m_session.configData;
    const QString projectId = m_session.batchInfo->projectId();
    const qint32 keyType = m_session.batchInfo->keyType();
    // Asked for: shown even when viewed before; for a project without a page a notice says so.
    m_instructions->showProjectInstructionsWithUserName(service ? service->userName() : QString(), projectId,
        config.projectInfoNameWithProjectId(projectId), config.configFileName(), config.languageCode(), true,
        keyType == VUKBatchInfo::KeyTypeArbitration, keyType == VUKBatchInfo::KeyTypeReview, dialogParent());
}

// Fills the picker from the project's form types, with headings between them, and marks the
// current one. It reads the mode's current type and whether a choice is forced, so
// showSelectBatchType() informs the mode first.
void VUKEnterDataModeController::fillFormTypes()
{
    m_formTypes->clear();
    const auto items = VUKFormTypesList::items(
        *m_session.configData, m_mode->batchInfo().currentDocType(), m_mode->forceSelection());
    bool groupWithout = false;
    int selectedRow = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto &item = items.at(i);
        // The first item gets a heading in any case, and the first one without entry fields gets
        // the second heading. For types with, with, without, without the headings come before
        // items 0 and 2. This needs the types with fields to come first in the list.
        if (i == 0 || (!item.hasEntryFields && !groupWithout)) {
            groupWithout = !item.hasEntryFields;
            auto *group
                = new QListWidgetItem(VUKBundle::text(item.hasEntryFields ? QStringLiteral("InformationToKey")
                                                                          : QStringLiteral("NoInformationToKey"),
                                          VUKBundle::MissingKey::EmptyText),
                    m_formTypes);
            // Not selectable and without data under TypeRole, so Done, activation and the shortcut
            // keys do not take a heading for a form type.
            group->setFlags(Qt::ItemIsEnabled);
            QFont bold = group->font();
            bold.setBold(true);
            group->setFont(bold);
        }
        auto *row = new QListWidgetItem(item.shortcut + QStringLiteral("   ") + item.displayName, m_formTypes);
        row->setData(TypeRole, item.type);
        row->setData(TypeRole + 1, item.shortcut);
        if (item.current) {
            QFont bold = row->font();
            bold.setBold(true);
            row->setFont(bold);
            selectedRow = m_formTypes->row(row);
        }
    }
    // Stays -1 when no type is current: the list then starts without a row and the description
    // asks for a choice.
    m_formTypes->setCurrentRow(selectedRow);
    // Set here as well as in the row-change slot, which does not run when the current row stays
    // what it was.
    m_formTypesDone->setEnabled(selectedRow >= 0);
    // A forced choice cannot be cancelled; Escape checks this same button.
    m_formTypesCancel->setEnabled(!m_mode->forceSelection());
    loadDescription();
}

void VUKEnterDataModeController::loadDescription()
{
    if (!m_description || !m_session.configData)
        return;
    const QListWidgetItem *item = m_formTypes->currentItem();
    // A heading or no row at all gives an empty type, for which the text asking the user to select
    // one is passed along.
    const QString type = item ? item->data(TypeRole).toString() : QString();
    m_formFields->setConfigData(m_session.configData);
    m_formFields->setDocType(type);
    const QString html = VUKFormTypesList::descriptionHtml(type,
        type.isEmpty() ? QString() : m_session.configData->documentTypeDescriptionForDocType(type),
        VUKBundle::text(QStringLiteral("DescSelectFormType"), VUKBundle::MissingKey::EmptyText));
    // A form type without description leaves no empty box: its fields take the room.
    m_description->widget()->setVisible(!html.isNull());
    // Null, as opposed to empty, stands for "no description"; the box was hidden above and its old
    // page is left alone.
    if (!html.isNull())
        m_description->showHtml(html);
}

VUKWebView *VUKEnterDataModeController::formTypeDescriptionWebView() const
{
    // Null until makeView() has created the text view; the same goes for the field help below.
    return m_description ? &m_description->webView() : nullptr;
}

VUKWebView *VUKEnterDataModeController::fieldHelpWebView() const
{
    return m_help ? &m_help->webView() : nullptr;
}

void VUKEnterDataModeController::showSelectBatchType()
{
    if (!m_mode || !m_formTypesView)
        return;
    // Set by code too, since the mode and the menu can open the picker without a click on the
    // button. While it is open, neither this button nor Next can be used, so it ends by a choice,
    // by Cancel or by moving to another page.
    m_formTypeButton->setChecked(true);
    m_formTypeButton->setEnabled(false);
    m_next->setEnabled(false);
    m_mode->formTypePickerWillOpen();
    fillFormTypes();
    // Shown while the field still has the keyboard, so that the picker
    // remembers it; the sections hide once the keyboard has left them.
    VUKPanelFades::fadeIn(m_formTypesView);
    // Hiding the field that has the keyboard would make Qt pass it to some other widget, so the
    // list takes it first.
    m_formTypes->setFocus();
    m_tabs->hide();
}

void VUKEnterDataModeController::closeSelectBatchType()
{
    // The button's checked state says whether the picker is open, so calling this twice, or with
    // nothing open, does no harm to the controls.
    if (!m_formTypesView || !m_formTypeButton->isChecked())
        return;
    // Undoes what showSelectBatchType() set, the checked state included, so that the next click on
    // the button opens the picker again.
    m_next->setEnabled(true);
    m_formTypeButton->setEnabled(true);
    m_formTypeButton->setChecked(false);
    // The sections show first: the picker hands the keyboard back to a field in them.
    m_tabs->show();
    VUKPanelFades::fadeOut(m_formTypesView);
}

void VUKEnterDataModeController::chooseFormType()
{
    const QListWidgetItem *item = m_formTypes->currentItem();
    // Reached from Done and from activating a row; a heading has no type and is turned away here.
    if (!m_mode || !item || !item->data(TypeRole).isValid())
        return;
    // The mode applies the choice. Afterwards the button has to show the new type's name and the
    // keyboard goes back to the fields.
    m_mode->chooseFormType(item->data(TypeRole).toString());
    refreshControls();
    focusKeying();
}

// ---- Field help ------------------------------------------------------------------------

void VUKEnterDataModeController::showFieldHelp(bool open, bool animated)
{
    if (!m_help)
        return;
    // Does not count as a click, so the stored setting is not written from here.
    m_fieldHelpButton->setChecked(open);
    // Animation is for a real change: a panel already in the wanted state is just set again, and
    // so is one shown without animation when a document appears.
    QWidget *panel = m_help->widget();
    if (!animated || open == !panel->isHidden())
        panel->setVisible(open);
    else if (open)
        VUKPanelFades::growIn(panel, FieldHelpWidth);
    else
        VUKPanelFades::fadeOut(panel);
    // Also loaded while closed, so the right text is there when the panel opens.
    reloadFieldHelpPanel();
}

void VUKEnterDataModeController::reloadFieldHelpPanel()
{
    if (!m_help)
        return;
    const VUKDataSection *section = m_mode ? m_mode->currentSection() : nullptr;
    QString html;
    if (section) {
        const VUKDataSection::Cell cell = section->currentCell();
        const auto &columns = section->columns(cell.grid);
        // Field columns count from 1: column 3 reads entry 2. Column 0, or one past the last, has
        // no field and leads to the text for missing help.
        if (cell.column >= 1 && cell.column <= columns.size())
            html = columns.at(cell.column - 1).contextHelp;
    }
    // An open panel says so when the field has no help, rather than stand empty.
    if (html.isEmpty())
        html
            = QStringLiteral("<p style=\"color: gray\">%1</p>")
                  .arg(
                      VUKBundle::text(QStringLiteral("NoFieldHelp"), VUKBundle::MissingKey::EmptyText).toHtmlEscaped());
    // Moving between cells with the same help would otherwise load the same page again at each
    // move.
    if (m_help->page() != VUKHtmlTextView::pageForHtml(html))
        m_help->showHtml(html);
}

// ---- Getting-started tips ------------------------------------------------------------

VUKEnterDataTips::Actions VUKEnterDataModeController::tipsActions()
{
    // The tips object decides when tips are loaded, shown and hidden; these three functions do it
    // with the widgets.
    return {[this] { loadTooltips(); }, [this] { displayTooltips(); }, [this] { hideTooltips(); }};
}

void VUKEnterDataModeController::loadTooltips()
{
    // Made before the tips, which are given a plain pointer to it; this object owns it and the
    // destructor detaches it from them.
    m_tipDelegate = std::make_unique<VUKGettingStartedTooltipDelegate>(VUKGettingStartedTips(m_defaults));
    // One tip at a time: the next comes once the keyer closed the one shown.
    m_tipDelegate->tipClosedByUser = [this](VUKTooltip *) {
        // Waits until the closed tip is really gone, as displayTooltips() shows nothing while one
        // is still up. By then the view may be hidden, hence the check.
        QTimer::singleShot(0, this, [this] {
            if (isViewLoaded() && view()->isVisible())
                displayTooltips();
        });
    };
    const auto make = [this](const QString &identifier, const QString &textKey) {
        auto *tip = new VUKTooltip(this);
        tip->setTooltipId(identifier);
        tip->setDelegate(m_tipDelegate.get());
        auto *label = new QLabel(VUKBundle::text(textKey, VUKBundle::MissingKey::EmptyText));
        label->setWordWrap(true);
        // A fixed width makes the wrapped text decide the height of the tip.
        label->setFixedWidth(240);
        tip->setContentView(label);
        return tip;
    };
    m_toolsTip = make(QStringLiteral("imageGuides"), QStringLiteral("EnterDataTipImageGuides"));
    m_formTypeTip = make(QStringLiteral("keyingFormType"), QStringLiteral("EnterDataTipFormType"));
    m_shortcutsTip = make(QStringLiteral("keyingShortcuts"), QStringLiteral("EnterDataTipShortcuts"));
}

void VUKEnterDataModeController::displayTooltips()
{
    if (!isViewLoaded() || !m_media)
        return;
    QWidget *window = view()->window();
    // Showing a tip must not take the keyer's place in the form.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const struct {
        VUKTooltip *tip;
        QWidget *anchor;
        Qt::Edge edge;
    } tips[] = {
        {m_toolsTip, m_media->toolsView(), Qt::BottomEdge},
        {m_formTypeTip, m_formTypeButton, Qt::BottomEdge},
        {m_shortcutsTip, m_next, Qt::TopEdge},
    };
    // With one tip already up, a second call leaves it as it is.
    if (std::any_of(std::begin(tips), std::end(tips), [](const auto &t) { return t.tip && t.tip->isShown(); }))
        return;
    // Goes through the tips in order until one is really on screen. A tip that does not appear
    // when asked, or whose control is hidden or in another window, gives way to the next.
    for (const auto &t : tips) {
        if (t.tip && t.anchor && t.anchor->window() == window && t.anchor->isVisible()) {
            t.tip->showRelativeToRect(t.anchor->rect(), t.anchor, t.edge);
            if (t.tip->isShown())
                break;
        }
    }
    if (focus)
        focus->setFocus();
}

void VUKEnterDataModeController::hideTooltips()
{
    // The pointers are null until loadTooltips() has run.
    for (VUKTooltip *tip : {m_toolsTip, m_formTypeTip, m_shortcutsTip}) {
        if (tip)
            tip->close();
    }
}

void VUKEnterDataModeController::placeInstructionsButton()
{
    const QWidget *pane = m_instructionsButton->parentWidget();
    // Measured from the right edge: a pane 600 wide with a button 84 wide puts it at x = 600 - 84
    // - 10 = 506.
    m_instructionsButton->move(
        pane->width() - m_instructionsButton->width() - InstructionsInsetRight, InstructionsInsetTop);
    // Keeps the button above the pane's other widgets, which share its parent and could cover it.
    m_instructionsButton->raise();
}

// Watches two objects: the page pane, for its size, and the window, for dialogs that block it. It
// passes events on to the base class and does not stop them itself.
bool VUKEnterDataModeController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_media && watched == m_media->view() && event->type() == QEvent::Resize)
        placeInstructionsButton();
    if (watched == m_tipsWindow) {
        // Qt sends these two events when a modal dialog starts and stops blocking the window; the
        // tips are told so that they do not compete with it.
        if (event->type() == QEvent::WindowBlocked)
            m_tips->windowWillBeginSheet();
        else if (event->type() == QEvent::WindowUnblocked)
            m_tips->windowDidEndSheet();
    }
    return VUKViewController::eventFilter(watched, event);
}

// ---- Questions -------------------------------------------------------------------------

QWidget *VUKEnterDataModeController::dialogParent() const
{
    // Tests for a loaded view first, so that asking for a parent does not build the screen. Before
    // that the answer is null, and a dialog opens without a parent.
    return isViewLoaded() && const_cast<VUKEnterDataModeController *>(this)->view()
        ? const_cast<VUKEnterDataModeController *>(this)->view()->window()
        : nullptr;
}

VUKMediaImageViewController *VUKEnterDataModeController::mediaImageViewController() const
{
    // Null until the view has been built, so callers have to test it.
    return m_media;
}
