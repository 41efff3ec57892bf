/*
 * Runs the image-set mode: it lists the user's sets in groups and lets the user download, open,
 * submit and return them. refreshBatchListWithDownloadedImageSet rebuilds the list in the
 * background and installList puts the result into the outline and into m_list. Later actions turn
 * the selection into keys and look the rows up in m_list.loadedBatches, so a key outlives a
 * rebuild where an outline item does not. Submitting goes through m_loop and returning through
 * m_returnQueue; while either is active the four buttons are off, and the list is not rebuilt
 * while the loop submits. The widgets exist once makeView has run, so code that may come earlier
 * calls view() or tests for null.
 */
#include "VUKImageSetModeController.h"

#include "VUKAsyncWork.h"
#include "VUKBatchInfo.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCancelReasonDialog.h"
#include "VUKConfigBatch.h"
#include "VUKDataManager.h"
#include "VUKExpiredBatchesDialog.h"
#include "VUKExternalURLOpener.h"
#include "VUKImageSetOnline.h"
#include "VUKImageSetSubmission.h"
#include "VUKLinkLabel.h"
#include "VUKMainWindowControlling.h"
#include "VUKOutlineViewCellDelegate.h"
#include "VUKOutlineViewItemFactory.h"
#include "VUKOutlineViewModel.h"
#include "VUKProjectInstructionsDialog.h"
#include "VUKPrompts.h"
#include "VUKRecentlyUsedWords.h"
#include "VUKSplitViewAutosave.h"
#include "VUKUserDefaults.h"
#include "VUKWOstrelWebService.h"
#include "VUKWaitSheetDialog.h"
#include "VUKWebView.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace {

// Not one of an item's own values: SetObject answers this key from its expiry flag, and
// objectValueForTableColumn gives the column no text, so that the painted clock stands alone
// there.
const QString ImageStatusKey = QStringLiteral("imageStatus");
// Becomes true when the user ticks the suppression box of the notice after a submission;
// finishSubmitLoop reads it the next time a loop ends.
const QString NoAutosubmitAlertKey = QStringLiteral("NoAutosubmitAlert");
const QString UseProjectLanguageKey = QStringLiteral("useProjectLanguage");
// How often an offline session asks whether the service answers again.
constexpr std::chrono::seconds ResumeOnlineInterval{60};

QString text(const char *key)
{
    return VUKImageSetList::localized(QString::fromLatin1(key));
}

// One listed set as the outline shows it: its values, and the clock while it
// expires soon.
class SetObject : public VUKOutlineRepresentedObject {
public:
    // Copies the values, the flag and the key, so that a row does not point into the list result
    // it was made from, which the next rebuild replaces.
    explicit SetObject(const VUKImageSetList::Item &item)
        : m_values(item.values), m_soon(item.expiresSoon), m_key(item.key())
    {
    }
    QVariant valueForKey(const QString &key) const override
    {
        // Answers true or no value at all, never false, so a caller testing validity and one
        // testing truth agree.
        if (key == ImageStatusKey)
            return m_soon ? QVariant(true) : QVariant();
        return m_values.value(key);
    }
    const QVariantMap &values() const { return m_values; }
    bool expiresSoon() const { return m_soon; }
    // The set the row stands for.
    const VUKImageSetKey &key() const { return m_key; }

private:
    QVariantMap m_values;
    bool m_soon = false;
    VUKImageSetKey m_key;
};

// The filter between set rows and the rest: null for a null item, for a group and for an item that
// represents something else. The result is borrowed from the item, so it must not be kept across a
// rebuild of the list.
const SetObject *setObject(const VUKOutlineViewItem *item)
{
    if (!item || item->isGroup())
        return nullptr;
    return dynamic_cast<const SetObject *>(item->representedObject().get());
}

// The cells: a soon-expiring set's date in red bold, and a clock in its status column.
class SetCellDelegate : public VUKOutlineViewCellDelegate {
public:
    SetCellDelegate(const VUKOutlineViewController *controller, QObject *parent, int statusColumn, int dateColumn)
        : VUKOutlineViewCellDelegate(controller, parent), m_statusColumn(statusColumn), m_dateColumn(dateColumn)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The ordinary cell, with its background and selection, is drawn first; the clock then
        // goes on top of it.
        VUKOutlineViewCellDelegate::paint(painter, option, index);
        const SetObject *set = setAt(index);
        if (!set || !set->expiresSoon() || index.column() != m_statusColumn)
            return;
        // A small clock face.
        const int side = qMin(option.rect.height(), option.rect.width()) - 4;
        // The face leaves two pixels free on either side, and a cell too small for it gets none. A
        // cell 40 wide and 20 high gives a side of 16; one that is 8 high gives 4, and nothing is
        // drawn.
        if (side <= 4)
            return;
        // Centres the square face in the cell. For 40 by 20 with a side of 16 it starts 12 pixels
        // in from the left and 2 down from the top.
        const QRectF face(option.rect.x() + (option.rect.width() - side) / 2.0,
            option.rect.y() + (option.rect.height() - side) / 2.0, side, side);
        // The view uses the same painter for the cells that follow, so the pen, brush and
        // antialiasing set here must be undone by restore().
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(200, 40, 40), 1.5));
        painter->setBrush(Qt::white);
        painter->drawEllipse(face);
        const QPointF centre = face.center();
        // The two hands show three o'clock. With a side of 16 the upright one ends 3.2 below the
        // top and is 4.8 long; the level one ends 4 short of the right edge and is 4 long.
        painter->drawLine(centre, QPointF(centre.x(), face.top() + side * 0.2));
        painter->drawLine(centre, QPointF(face.right() - side * 0.25, centre.y()));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        VUKOutlineViewCellDelegate::initStyleOption(option, index);
        const SetObject *set = setAt(index);
        if (set && set->expiresSoon() && index.column() == m_dateColumn) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // The highlighted text colour is set as well, otherwise the date would lose its red as
            // soon as its row is selected.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
            option->font.setBold(true);
        }
    }

private:
    static const SetObject *setAt(const QModelIndex &index)
    {
        // An index of another kind of model, such as a proxy, gives null here; the cell is then
        // drawn without the clock or the red date.
        const auto *model = qobject_cast<const VUKOutlineViewModel *>(index.model());
        return model ? setObject(model->itemForIndex(index)) : nullptr;
    }

    int m_statusColumn;
    int m_dateColumn;
};

} // namespace

struct VUKImageSetModeController::Rebuild {
    VUKAsyncWork work;
};

VUKImageSetModeController::VUKImageSetModeController(
    const VUKModeSession &session, Environment environment, QObject *parent)
    : VUKOutlineViewController(parent),
      m_environment(std::move(environment)),
      m_session(session),
      m_rebuild(std::make_shared<Rebuild>())
{
    // The order matters: SetCellDelegate is told that the status is column 0 and the date the last
    // one, and fitColumns treats those two apart from the columns between them. A new column
    // belongs between the two.
    setColumns({
        {ImageStatusKey, QString()},
        {VUKImageSetList::ImageSetNameKey, text("ImageSetColumnName")},
        {VUKImageSetList::ProjectKey, text("ImageSetColumnProject")},
        {VUKImageSetList::TypeKey, text("ImageSetColumnType")},
        {VUKImageSetList::DifficultyKey, text("ImageSetColumnDifficulty")},
        {VUKImageSetList::LanguageKey, text("ImageSetColumnLanguage")},
        {VUKImageSetList::ImagesKey, text("ImageSetColumnImages")},
        {VUKImageSetList::ProgressKey, text("ImageSetColumnProgress")},
        {VUKImageSetList::ExpirationDateKey, text("ImageSetColumnExpiration")},
    });
    // Now and then, too: the welcome stops saying "working offline" soon
    // after the service is back, wherever the user is.
    auto *resume = new QTimer(this);
    resume->setInterval(ResumeOnlineInterval);
    connect(resume, &QTimer::timeout, this, &VUKImageSetModeController::resumeOnlineSession);
    resume->start();
}

VUKImageSetModeController::~VUKImageSetModeController()
{
    // The finish step of a rebuild captures `this`, so it is called off before anything else is
    // taken down; a rebuild still under way must not install its list into a controller that is
    // going.
    m_rebuild->work.cancelFinish();
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    // Still set only while the dialog waits for the window to become active. Once shown, it has
    // been let go by displayExpirationDialogIfMain and is deleted when its sheet ends.
    delete m_expirationDialog;
    if (m_waitDialog)
        m_waitDialog->deleteLater();
}

// ---- The window's menu commands -----------------------------------------------

bool VUKImageSetModeController::handlesMenuCommand(const QString &action) const
{
    return VUKImageSetModeCore::handlesMenuCommand(action);
}

bool VUKImageSetModeController::isMenuItemEnabled(const QString &action) const
{
    // The menu item follows the Download button, so updateControlsStates governs both. Before the
    // view is made there is no button, and the item is off.
    return VUKImageSetModeCore::isMenuItemEnabled(action, m_downloadButton && m_downloadButton->isEnabled());
}

QString VUKImageSetModeController::menuItemTitleKey(const QString &action) const
{
    return VUKImageSetModeCore::menuItemTitleKey(action);
}

void VUKImageSetModeController::perform(const QString &action)
{
    // There is no next document here: only the download acts.
    if (action == QLatin1String("downloadImageSets:") && isMenuItemEnabled(action))
        downloadImageSets();
}

// ---- The view ------------------------------------------------------------------

QWidget *VUKImageSetModeController::makeView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ImageSetView"));
    auto *layout = new QVBoxLayout(m_view);
    m_splitView = new QSplitter(Qt::Vertical, m_view);
    m_splitView->setObjectName(QStringLiteral("imageSetSplitView"));
    // Neither part can be dragged down to nothing; the minimum heights set near the end of this
    // method are the limit.
    m_splitView->setChildrenCollapsible(false);
    layout->addWidget(m_splitView);

    auto *listArea = new QWidget(m_splitView);
    auto *listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The texts are stops of the keyboard only while they hold a link.
    m_label = new VUKLinkLabel(QString(), listArea);
    m_label->setObjectName(QStringLiteral("instructionsLabel"));
    m_label->setWordWrap(true);
    connect(m_label, &QLabel::linkActivated, this, &VUKImageSetModeController::textLinkClicked);
    listLayout->addWidget(m_label);

    auto *expirationWarning = new VUKLinkLabel(text("ExpirationWarning"), listArea);
    m_expirationPane = expirationWarning;
    m_expirationPane->setObjectName(QStringLiteral("expirationPane"));
    expirationWarning->setWordWrap(true);
    connect(expirationWarning, &QLabel::linkActivated, this, &VUKImageSetModeController::textLinkClicked);
    m_expirationPane->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_expirationPane->hide();
    listLayout->addWidget(m_expirationPane);

    // Holds the outline and the getting-started page in one place. The page shows first, and
    // updateControlsStates turns to the outline when controlsState asks for the list.
    m_listStack = new QStackedWidget(listArea);
    auto *outline = new VUKOutlineView(m_listStack);
    m_outline = outline;
    outline->setObjectName(QStringLiteral("imageSetOutline"));
    outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    outline->setAllColumnsShowFocus(true);
    setOutlineView(outline);
    // The clock goes in column 0 and the red date in the last column, which is 8 with the nine
    // columns set in the constructor.
    outline->setItemDelegate(new SetCellDelegate(this, outline, 0, int(columns().size()) - 1));
    outline->installEventFilter(this);
    // With rows 2 and 5 selected, a double click that leaves both selected opens nothing. A group
    // row can pass this test, but it yields no key, so openImageSetForKeying returns without doing
    // anything.
    connect(outline, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Only a double click on the selected row opens it.
        if (m_outline->selectedRows() == QList<int>{m_outline->rowOfIndex(index)})
            openImageSetForKeying();
    });
    m_listStack->addWidget(outline);

    m_gettingStartedView = m_environment.makeWebView ? m_environment.makeWebView() : VUKWebView::create();
    m_gettingStarted = m_gettingStartedView->widget();
    m_gettingStarted->setObjectName(QStringLiteral("gettingStartedPage"));
    m_gettingStartedView->setDefaultFont(QString(), 15);
    const QString page
        = VUKBundle::mainBundle().pathForResource(QStringLiteral("GettingStarted"), QStringLiteral("htm"));
    // The policy is built on the directory the page lies in. Without the page in the bundle it is
    // built on an empty path and nothing is loaded.
    const VUKWebLinkPolicy policy(page.isEmpty() ? QString() : QFileInfo(page).absolutePath());
    // The handler keeps its own copy of the policy but only a reference to the lent opener, which
    // must therefore outlive the page.
    m_gettingStartedView->setNavigationHandler(
        [policy, &opener = urlOpener()](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
            return VUKWebView::followLinkPolicy(policy, opener, url, navigation);
        });
    if (!page.isEmpty())
        m_gettingStartedView->load(QUrl::fromLocalFile(page));
    m_listStack->addWidget(m_gettingStarted);
    m_listStack->setCurrentWidget(m_gettingStarted);
    listLayout->addWidget(m_listStack, 1);

    auto *buttons = new QHBoxLayout;
    // Buttons start disabled, so none can act before updateControlsStates has judged the
    // selection. They appear in the order of the calls: Download at the left, then after the
    // stretch Open, Submit and Return.
    const auto addButton = [&](const char *key, const char *name, void (VUKImageSetModeController::*action)()) {
        auto *button = new QPushButton(text(key), listArea);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    m_downloadButton
        = addButton("DownloadImageSetsButton", "downloadImageSetButton", &VUKImageSetModeController::downloadImageSets);
    buttons->addStretch(1);
    m_openButton = addButton("OpenBatchEdit", "openImageSetButton", &VUKImageSetModeController::openImageSetForKeying);
    m_submitButton = new QPushButton(text("SubmitImageSetsButton"), listArea);
    m_submitButton->setObjectName(QStringLiteral("submitFinishedImageSet"));
    m_submitButton->setEnabled(false);
    connect(m_submitButton, &QPushButton::clicked, this, &VUKImageSetModeController::submitFinishedImageSet);
    buttons->addWidget(m_submitButton);
    m_returnButton
        = addButton("ReturnImageSetsButton", "cancelImageSetButton", &VUKImageSetModeController::cancelImageSet);
    listLayout->addLayout(buttons);

    m_panesHost = new QWidget(m_splitView);
    m_panesHost->setObjectName(QStringLiteral("imageSetPanesHost"));
    auto *panesLayout = new QVBoxLayout(m_panesHost);
    panesLayout->setContentsMargins(0, 0, 0, 0);
    // Ten text lines for the panes and, below, eight for the list area. With a font 16 pixels high
    // that is 160 and 128, which the splitter keeps to since its parts do not collapse.
    m_panesHost->setMinimumHeight(m_panesHost->fontMetrics().height() * 10);
    listArea->setMinimumHeight(listArea->fontMetrics().height() * 8);
    // The list and the panes share the height as the user left it, half and half the first time.
    new VUKSplitViewAutosave(m_splitView, defaults(), QStringLiteral("ImageSetSplitView"), {1, 1});

    // Has to come last: it tests just the outline and the Download button for null, then goes on
    // to the other buttons, the label, the expiration pane and the stack.
    updateControlsStates();
    return m_view;
}

VUKExternalURLOpener &VUKImageSetModeController::urlOpener() const
{
    // The opener, the prompts and the defaults are dereferenced without a test, so an environment
    // must provide them. Its other parts, such as the online session, the window, the clock and
    // the error presenter, may be left out and have a fallback where they are used.
    return *m_environment.urlOpener;
}

VUKPrompts &VUKImageSetModeController::prompts() const
{
    return *m_environment.prompts;
}

void VUKImageSetModeController::textLinkClicked(const QString &link)
{
    // The texts are the program's own: nothing of theirs loads in place.
    VUKWebView::followLinkPolicy(
        VUKWebLinkPolicy(), urlOpener(), QUrl(link, QUrl::StrictMode), VUKWebLinkPolicy::Navigation::LinkClicked);
}

QWidget *VUKImageSetModeController::panesHost()
{
    // m_panesHost is set by makeView, so the view is asked for first; a caller may want the host
    // before the mode has ever been shown.
    view();
    return m_panesHost;
}

QVariant VUKImageSetModeController::objectValueForTableColumn(
    const std::optional<QString> &columnIdentifier, const VUKOutlineViewItem &item) const
{
    // Two columns of a set are answered here; its other columns, and group rows, go to the base
    // class. The date is turned into local time before it is written, so a set expiring at 23:30
    // UTC shows the next day to a user two hours ahead. An invalid date gives an empty text.
    if (const SetObject *set = setObject(&item)) {
        if (columnIdentifier == ImageStatusKey)
            return QVariant();
        if (columnIdentifier == VUKImageSetList::ExpirationDateKey) {
            const QDateTime date = set->values().value(VUKImageSetList::ExpirationDateKey).toDateTime();
            return date.isValid() ? QLocale().toString(date.toLocalTime(), QStringLiteral("dd MMMM yyyy")) : QString();
        }
    }
    return VUKOutlineViewController::objectValueForTableColumn(columnIdentifier, item);
}

bool VUKImageSetModeController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_observedWindow && event->type() == QEvent::WindowActivate) {
        // Let go before the call, because displayExpirationDialogIfMain may need to wait again,
        // for instance while a sheet is attached. It compares m_observedWindow with the window to
        // decide whether to install the filter, so an old value here would stop it from doing so.
        m_observedWindow->removeEventFilter(this);
        m_observedWindow = nullptr;
        displayExpirationDialogIfMain();
    } else if (m_outline && watched == m_outline && event->type() == QEvent::KeyPress) {
        // Return and Enter open the selected set. Answering true keeps the key from the outline's
        // own handling; other keys, and the window's activation above, still go on to the base
        // class.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openImageSetForKeying();
            return true;
        }
    }
    return VUKOutlineViewController::eventFilter(watched, event);
}

// ---- The list ----------------------------------------------------------------------

void VUKImageSetModeController::reloadData()
{
    // The order matters. The open set is put away first, because the refresh below notes whether a
    // set is still loaded when it starts. A set marked to be submitted stays loaded, since
    // installList may submit it once the new list is in place.
    VUKBatchInfo *info = m_session.batchInfo;
    // A set whose last save failed stays open: what was keyed in it since is
    // held in memory alone, and goes to its file once a save succeeds.
    if (info && info->isBatchLoaded() && !info->isMarkedToSubmit() && !openSetUnsaved())
        performSuspend();
    Q_EMIT panesReloadRequested();
    refreshBatchListWithDownloadedImageSet({}, VUKImageSetModeCore::Rebuild::Shown);
    // A session that started offline goes online once the service answers;
    // asked once the mode shows (it is reloaded just before).
    VUKAsyncWork::later(this, [this] { resumeOnlineSession(); });
}

// The session gets a test it can ask later, as the service may answer after the user has left the
// mode. The QPointer makes that test false once the view has been deleted.
void VUKImageSetModeController::resumeOnlineSession()
{
    // Only while the mode shows: going online reloads the list, which would
    // take away the set another mode shows.
    if (m_environment.online && m_view && m_view->isVisible())
        m_environment.online->resumeOnlineSession(
            [view = QPointer<QWidget>(m_view)] { return view && view->isVisible(); });
}

void VUKImageSetModeController::refreshBatchListWithDownloadedImageSet(
    const VUKImageSetKey &select, VUKImageSetModeCore::Rebuild reason)
{
    view();
    // Remembers why the keyboard may have to move to the list, until focusListIfAsked uses it up.
    // Downloaded always takes the place, Shown only an empty one, and other reasons leave it
    // alone: Downloaded followed by Shown stays Downloaded. It is noted before the return below,
    // so a request made during a submission is kept for the next rebuild.
    if (reason == VUKImageSetModeCore::Rebuild::Downloaded
        || (reason == VUKImageSetModeCore::Rebuild::Shown && !m_keyboardAsked))
        m_keyboardAsked = reason;
    // The loop reads the list it started with; it rebuilds when it ends.
    if (isSubmitting())
        return;
    // What the work needs is read here and captured by value, and the outcome travels in a shared
    // result. The work thus touches no member of the controller; the finish step, which does,
    // hands the result to installList.
    const QString user = userName();
    const bool loaded = m_session.batchInfo && m_session.batchInfo->isBatchLoaded();
    const QDateTime now = m_environment.now ? m_environment.now() : QDateTime::currentDateTimeUtc();
    auto result = std::make_shared<VUKImageSetList::Result>();
    m_rebuilding = true;
    m_rebuild->work.start(
        [user, select, loaded, now, result] {
            *result = VUKImageSetList::rebuildAfterCleanUp(
                user, select, loaded, now, [] { VUKRecentlyUsedWords::removeLeftovers(); });
            return true;
        },
        [this, result, submit = VUKImageSetModeCore::submitsMarkedSetAfter(reason)] { installList(*result, submit); });
}

void VUKImageSetModeController::installList(const VUKImageSetList::Result &result, bool submitMarkedSet)
{
    m_rebuilding = false;
    // Replaced before the rest, because fitColumns, performAutosubmit, focusListIfAsked and
    // updateControlsStates read m_list and must see the list being installed.
    m_list = result;
    VUKOutlineViewItem::Items groups;
    // The result names its selection by group and row, while the outline counts group titles and
    // sets together. With both groups expanded and three sets in the first, group 1, row 0 is
    // outline row 5. So the item itself is remembered, and its row is looked up once updateStorage
    // has given the outline the new items.
    VUKOutlineViewItem *selected = nullptr;
    for (int group = 0; group < result.groups.size(); ++group) {
        VUKOutlineViewItem::Items leaves;
        const QList<VUKImageSetList::Item> &items = result.groups.at(group).items;
        for (int row = 0; row < items.size(); ++row) {
            leaves.append(
                VUKOutlineViewItemFactory::leafItemWithRepresentedObject(std::make_shared<SetObject>(items.at(row))));
            if (result.selected && result.selected->group == group && result.selected->row == row)
                selected = leaves.last().get();
        }
        groups.append(VUKOutlineViewItemFactory::groupItemWithTitle(result.groups.at(group).title, leaves));
    }
    displayItems() = groups;
    updateStorage();
    fitColumns();
    if (selected) {
        for (int row = 0; row < m_outline->rowCount(); ++row) {
            if (m_outline->itemAtRow(row) == selected)
                m_outline->selectOnlyRow(row);
        }
    }
    if (!result.expired.isEmpty())
        configBatchesHaveExpired(result.expired);
    if (!result.keptAside.isEmpty())
        prompts().beginAlert(window(), VUKImageSetModeCore::keptAsideNotice(result.keptAside), this, {});
    // Both conditions are needed: the reason for the rebuild must allow submitting, and the
    // session's set must carry the mark. It has to follow the change of m_list, where the set's
    // row is looked for.
    if (submitMarkedSet && m_session.batchInfo && m_session.batchInfo->isMarkedToSubmit())
        performAutosubmit();
    // Brings the outline to the front of the stack when there is a list to show; that has to
    // happen before focusListIfAsked, as a hidden outline cannot take the keyboard.
    updateControlsStates();
    focusListIfAsked();
    Q_EMIT listInstalled();
}

void VUKImageSetModeController::focusListIfAsked()
{
    // Takes the request and clears it in one step, so it serves one rebuild at most, even if the
    // list does not take the keyboard in the end.
    const std::optional<VUKImageSetModeCore::Rebuild> asked = std::exchange(m_keyboardAsked, std::nullopt);
    if (!asked || !m_outline || !m_view)
        return;
    // The window's own keyboard place, also while another window is in front.
    const QWidget *focus = m_view->window()->focusWidget();
    const bool inMode = focus && m_view->isAncestorOf(focus);
    if (VUKImageSetModeCore::listTakesKeyboardAfter(*asked, !m_list.isEmpty(), inMode))
        m_outline->setFocus(Qt::OtherFocusReason);
}

void VUKImageSetModeController::fitColumns()
{
    // An empty list is skipped without setting m_columnsFitted, so that the first list with sets
    // in it still gets the full fit.
    if (!m_outline || m_list.loadedBatches.isEmpty())
        return;
    QHeaderView *header = m_outline->header();
    // The status column holds the clock of a set that expires soon, beside
    // the tree's indentation.
    const int row = m_outline->fontMetrics().height();
    // With an indentation of 20 and a font 16 pixels high the column becomes 52 wide. It is set
    // again for each list, whatever width the user gave it.
    header->resizeSection(0, m_outline->indentation() + 2 * row);
    // The first list gets each column as wide as its title and cells; later
    // lists only widen a column that would cut them, keeping what the user
    // set. What is left goes to the last column.
    const QAbstractItemView *view = m_outline.data();
    // Goes over columns 1 to 7 of the nine. If a column needs 120, the first list sets it to 120;
    // later a column the user made 150 stays at 150, and grows to 180 if a new cell needs that.
    // The size hint is asked through QAbstractItemView because QTreeView makes its own override
    // protected.
    for (int column = 1; column < header->count() - 1; ++column) {
        const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        header->resizeSection(column, m_columnsFitted ? std::max(header->sectionSize(column), needed) : needed);
    }
    m_columnsFitted = true;
}

QList<VUKImageSetKey> VUKImageSetModeController::selectedSetKeys() const
{
    QList<VUKImageSetKey> keys;
    // Group rows have no set and are passed over: a selected title together with two of its sets
    // gives two keys.
    for (VUKOutlineViewItem *item : selectedItems()) {
        if (const SetObject *set = setObject(item))
            keys.append(set->key());
    }
    return keys;
}

void VUKImageSetModeController::selectSets(const QList<VUKImageSetKey> &keys)
{
    view();
    QItemSelection selection;
    for (int row = 0; row < m_outline->rowCount(); ++row) {
        const SetObject *set = setObject(m_outline->itemAtRow(row));
        if (set && keys.contains(set->key())) {
            const QModelIndex index = m_outline->indexOfRow(row);
            selection.select(index, index);
        }
    }
    // One index per row is enough, since the Rows flag extends it to the whole row. The selection
    // is replaced in a single call; keys that are not in the list are ignored, and an empty list
    // of keys clears it.
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void VUKImageSetModeController::updateControlsStates()
{
    if (!m_outline || !m_downloadButton)
        return;
    // Describes the selection for controlsState, which decides what is allowed. If the selected
    // item is a group or there is none, the values and the group title stay empty and just the
    // count of rows tells something.
    VUKImageSetList::Selection selection;
    selection.selectedRows = int(m_outline->selectedRows().size());
    if (VUKOutlineViewItem *item = selectedItem()) {
        if (const SetObject *set = setObject(item)) {
            selection.values = set->values();
            // Finds the group that holds the selected set by comparing item pointers, to pass on
            // that group's title.
            for (const VUKOutlineViewItem::Pointer &group : displayItems()) {
                for (const VUKOutlineViewItem::Pointer &leaf : group->subitems()) {
                    if (leaf.get() == item)
                        selection.groupTitle = group->valueByIdentifier(QStringLiteral("title")).toString();
                }
            }
        }
    }
    const bool offline = m_environment.online && m_environment.online->isOffline();
    const VUKImageSetList::Controls controls
        = VUKImageSetList::controlsState(selection, offline, m_list.anyExpiresSoon, !m_list.isEmpty());
    // Overrides what controlsState allows: the loop and the return queue work through rows picked
    // when they started, so no second action may begin meanwhile. The label, the pane and the
    // stack are brought up to date all the same. Code that starts or ends such work has to call
    // this method again.
    const bool busy = isSubmitting() || (m_returnQueue && m_returnQueue->isActive());
    m_downloadButton->setEnabled(controls.download && !busy);
    m_openButton->setEnabled(controls.open && !busy);
    m_openButton->setText(controls.openTitle.isEmpty() ? text("OpenBatchEdit") : controls.openTitle);
    m_submitButton->setEnabled(controls.submit && !busy);
    m_returnButton->setEnabled(controls.returnSets && !busy);
    m_expirationPane->setVisible(controls.showExpirationPane);
    m_listStack->setCurrentWidget(controls.showList ? static_cast<QWidget *>(m_outline) : m_gettingStarted);
    m_label->setText(controls.label);
}

// ---- Expiry ------------------------------------------------------------------------------

void VUKImageSetModeController::configBatchesHaveExpired(const QList<VUKConfigBatchPtr> &rows)
{
    // Replaces a dialog that is still waiting to be shown. One already on screen is no longer held
    // by this member, so it stays up.
    delete m_expirationDialog;
    m_expirationDialog = new VUKExpiredBatchesDialog(window());
    for (const VUKConfigBatchPtr &row : rows)
        m_expirationDialog->addExpiredBatch(row->batchName(), row->projectName());
    displayExpirationDialogIfMain();
}

void VUKImageSetModeController::displayExpirationDialogIfMain()
{
    QWidget *main = window();
    if (!m_expirationDialog || !main)
        return;
    // A sheet needs a visible, active window that has no other sheet on it. If any of the three is
    // missing, the dialog is kept in the member and the window's next activation brings control
    // back here through eventFilter.
    if (!main->isVisible() || !main->isActiveWindow() || VUKSheetDialog::hasAttachedSheet(main)) {
        // Shown once the window becomes the active one.
        if (m_observedWindow != main) {
            if (m_observedWindow)
                m_observedWindow->removeEventFilter(this);
            m_observedWindow = main;
            main->installEventFilter(this);
        }
        return;
    }
    // From here the dialog belongs to the handler of its sheet's end. With the member cleared, a
    // rebuild that finds more expired sets cannot delete it while the user is reading it.
    VUKExpiredBatchesDialog *dialog = m_expirationDialog;
    m_expirationDialog = nullptr;
    if (dialog->isVisible()) {
        dialog->deleteLater();
        return;
    }
    dialog->beginSheetModalForWindow(main, [dialog](int) { dialog->deleteLater(); });
}

// ---- Opening --------------------------------------------------------------------------

void VUKImageSetModeController::openImageSetForKeying()
{
    const QList<VUKImageSetKey> keys = selectedSetKeys();
    // Opening needs exactly one set: with none, with several or with just a group title selected,
    // nothing happens and no notice is shown.
    if (keys.size() != 1 || !m_session.batchInfo)
        return;
    const VUKConfigBatchPtr row = m_list.loadedBatches.value(keys.first());
    if (!row)
        return;
    if (VUKImageSetModeCore::dropsUnsavedOpenSet(*row, *m_session.batchInfo, openSetUnsaved())) {
        // Another set would take the place of work that is in memory alone.
        VUKPrompts::Alert alert;
        alert.objectName = QStringLiteral("unsavedSetAlert");
        alert.icon = VUKPrompts::Icon::Warning;
        alert.text = text("UnsavedSetTitle").replace(QStringLiteral("%@"), m_session.batchInfo->batchName());
        alert.informativeText = text("UnsavedSetMessage");
        // Cancel is the default, and the set is opened on the other button alone, so whichever
        // other way the question ends, the unsaved work stays open.
        alert.defaultButton = text("CancelButton");
        alert.otherButton = text("OpenDroppingWorkButton");
        // The key is kept rather than the row, because the list may be rebuilt while the question
        // is up. openImageSet looks the key up again and does nothing if the set is no longer
        // listed.
        const VUKImageSetKey chosen = VUKImageSetKey::of(*row);
        prompts().beginQuestion(window(), alert, this, [this, chosen](VUKPrompts::Answer chosenAnswer, bool) {
            if (chosenAnswer == VUKPrompts::Answer::Other)
                openImageSet(chosen);
        });
        return;
    }
    openImageSet(VUKImageSetKey::of(*row));
}

void VUKImageSetModeController::openImageSet(const VUKImageSetKey &key)
{
    const VUKConfigBatchPtr row = m_list.loadedBatches.value(key);
    if (!row || !m_session.batchInfo)
        return;
    VUKError error;
    // On failure the error is shown and the method stops here, so the main window is not told to
    // switch to keying a set that did not open.
    if (!opening().openImageSet(*row, openingOptions(), &error)) {
        presentError(error);
        return;
    }
    updateControlsStates();
    // Taken before the main window is told to open the set, so that the instructions sheet gets
    // the window this view was in, whatever that call does to the view.
    QWidget *main = window();
    if (VUKMainWindowControlling *windowController = m_environment.window)
        windowController->openBatchForKeyingWithRole(VUKConfigBatch::keyerTypeFromString(row->role()));
    if (m_session.configData && main) {
        // Made at the first opening and then reused for later ones, with the user, project and key
        // type passed anew each time.
        if (!m_projectInstructionsDialog) {
            m_projectInstructionsDialog = std::make_unique<VUKProjectInstructionsDialog>(
                prompts(), urlOpener(), m_environment.makeWebView ? m_environment.makeWebView() : nullptr);
        }
        VUKCConfigManager &config = *m_session.configData;
        const qint32 keyType = m_session.batchInfo->keyType();
        m_projectInstructionsDialog->showProjectInstructionsWithUserName(userName(), row->projectId(),
            config.projectInfoNameWithProjectId(row->projectId()), config.configFileName(), config.languageCode(),
            false, keyType == VUKBatchInfo::KeyTypeArbitration, keyType == VUKBatchInfo::KeyTypeReview, main);
    }
}

void VUKImageSetModeController::performSuspend()
{
    if (m_session.batchInfo)
        opening().performSuspend();
}

// ---- Submitting ------------------------------------------------------------------------

void VUKImageSetModeController::submitFinishedImageSet()
{
    if (!isConnected()) {
        showAlert(text("UnableToSubmit"), text("NoInternet"));
        return;
    }
    // Signing in comes before submitClose, because the loop it starts gets a submission from
    // makeSubmission, which reads the user's id at that moment.
    if (m_environment.online)
        m_environment.online->ensureUserOnline();
    submitClose(true);
    updateControlsStates();
}

void VUKImageSetModeController::submitClose(bool useConfirm)
{
    if (!isConnected()) {
        showAlert(text("UnableToSubmit"), text("NoInternet"));
        return;
    }
    const QList<VUKImageSetKey> keys = selectedSetKeys();
    if (keys.isEmpty()) {
        showAlert(text("NoSelectionExplanationTitle"), text("NoSelectionExplanation"));
        return;
    }
    const QList<VUKConfigBatchPtr> rows = VUKImageSetModeCore::rowsForKeys(m_list.loadedBatches, keys);
    if (m_session.batchInfo) {
        // If the open set is among the selected ones and its last save failed, the whole selection
        // is refused. With three sets selected and one of them unsaved, none is sent, since the
        // file of that set lacks what is held in memory.
        if (const VUKConfigBatchPtr unsaved
            = VUKImageSetModeCore::unsavedOpenSet(rows, *m_session.batchInfo, openSetUnsaved())) {
            showAlert(text("UnableToSubmit"),
                text("SubmitUnsavedMessage").replace(QStringLiteral("%@"), unsaved->batchName()));
            return;
        }
    }
    startLoop(rows, useConfirm);
}

bool VUKImageSetModeController::openSetUnsaved() const
{
    // True when the last save of the session's data failed, so that the newest keying is in memory
    // alone. reloadData then leaves the set open, opening another set asks first, and both ways of
    // submitting refuse it. Without data in the session the answer is false.
    return m_session.batchData && m_session.batchData->lastSaveFailed();
}

void VUKImageSetModeController::performAutosubmit()
{
    VUKBatchInfo *info = m_session.batchInfo;
    if (!info || isSubmitting())
        return;
    // The set was marked earlier, so the connection, the list and the state of its last save are
    // judged now. NoRow ends without a word; the other two refusals tell the user why the set was
    // not sent.
    const VUKImageSetModeCore::Autosubmit decision
        = VUKImageSetModeCore::decideAutosubmit(m_list, *info, isConnected(), openSetUnsaved());
    switch (decision.kind) {
    case VUKImageSetModeCore::Autosubmit::Kind::Submit:
        // As the Submit button: a session that started offline signs in
        // first, so that a review's survey answers go with the user's id.
        if (m_environment.online)
            m_environment.online->ensureUserOnline();
        // The selection moves to the set being sent, and the loop starts without the confirmation
        // that the Submit button asks for.
        selectSets({VUKImageSetKey::of(*decision.row)});
        startLoop({decision.row}, false);
        break;
    case VUKImageSetModeCore::Autosubmit::Kind::NoInternet:
        showAlert(text("UnableToSubmit"), text("NoInternet"));
        break;
    case VUKImageSetModeCore::Autosubmit::Kind::NotSaved:
        showAlert(
            text("UnableToSubmit"), text("SubmitUnsavedMessage").replace(QStringLiteral("%@"), info->batchName()));
        break;
    case VUKImageSetModeCore::Autosubmit::Kind::NoRow: break;
    }
    updateControlsStates();
}

void VUKImageSetModeController::startLoop(const QList<VUKConfigBatchPtr> &rows, bool useConfirm)
{
    // Needed because assigning m_loop below destroys the loop before it, together with its
    // connections; a loop still at work must not be replaced.
    if (isSubmitting())
        return;
    const std::shared_ptr<VUKImageSetSubmission> submission = makeSubmission();
    if (!submission) {
        showAlert(text("UnableToConnect"), text("WsErr"));
        return;
    }
    m_loop = std::make_unique<VUKSubmitLoop>(submission, *this, defaults());
    const bool rejected = m_session.batchInfo && m_session.batchInfo->isRejected();
    const QString caption = rejected ? QString() : text("NextBatchMenuItem");
    // The wait sheet only waits: the loop does the work and closes it.
    const auto waiting = [] { return false; };
    // Comes up when the loop has work to do. The first time the sheet is made; after a question
    // has hidden it, the same sheet is shown again; if it is already visible, nothing changes.
    connect(m_loop.get(), &VUKSubmitLoop::working, this, [this, caption, waiting](const QString &) {
        if (!m_waitDialog) {
            m_waitDialog = VUKWaitSheetDialog::showWaitDialogForWindow(window(), waiting, {}, caption);
        } else if (!m_waitDialog->isVisible()) {
            m_waitDialog->showModalWithDelegate(waiting, {});
        }
    });
    // The sheet is hidden but kept, so the confirmation question can have the window; the next
    // working signal shows it again.
    connect(m_loop.get(), &VUKSubmitLoop::confirming, this, [this] {
        if (m_waitDialog && m_waitDialog->isVisible())
            m_waitDialog->hideWindow();
    });
    connect(m_loop.get(), &VUKSubmitLoop::finished, this, &VUKImageSetModeController::finishSubmitLoop);
    // Started after the three connections, so that no signal it emits straight away is missed.
    m_loop->start(rows, useConfirm);
    updateControlsStates();
}

void VUKImageSetModeController::confirmSubmit(const VUKConfigBatch &batch, Answer answer)
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("confirmSubmitAlert");
    alert.icon = VUKPrompts::Icon::Question;
    const VUKImageSetModeCore::Question question = VUKImageSetModeCore::submitQuestion(batch);
    alert.text = question.text;
    alert.informativeText = question.informativeText;
    alert.defaultButton = text("OKButton");
    alert.alternateButton = text("CancelButton");
    alert.suppressionBox = true;
    // The question does not block: the loop goes on when `answer` is called. That gets true for
    // the OK button alone, and the state of the suppression box is passed on as it is, whichever
    // button was chosen.
    prompts().beginQuestion(window(), alert, this, [answer](VUKPrompts::Answer chosen, bool suppress) {
        answer(chosen == VUKPrompts::Answer::Default, suppress);
    });
}

void VUKImageSetModeController::finishSubmitLoop(const VUKSubmitLoop::Outcome &outcome)
{
    // The sheet goes first, so the window is free for the error, the text or the notice that may
    // follow.
    if (m_waitDialog) {
        m_waitDialog->closeDialog();
        m_waitDialog = nullptr;
    }
    // An empty set stands in when the session has none, because the decision below takes its set
    // by reference.
    VUKBatchInfo unused;
    VUKBatchInfo &info = m_session.batchInfo ? *m_session.batchInfo : unused;
    const VUKImageSetModeCore::LoopEnd end
        = VUKImageSetModeCore::finishSubmitLoop(outcome, info, defaults().boolForKey(NoAutosubmitAlertKey));
    if (end.unload)
        performSuspend();
    switch (end.kind) {
    case VUKImageSetModeCore::LoopEnd::Kind::PresentError: presentError(end.error); break;
    case VUKImageSetModeCore::LoopEnd::Kind::ShowTexts: showAlert(end.title, end.message); break;
    case VUKImageSetModeCore::LoopEnd::Kind::Done:
        // Of the three ends, Done alone asks for new statistics and a new list. The rebuild waits
        // for a later turn of the event loop, as refreshBatchListWithDownloadedImageSet gives up
        // while isSubmitting() holds, and this handler is called by the loop itself.
        Q_EMIT statisticsReloadRequested();
        // The loop has ended: the rebuild may run.
        VUKAsyncWork::later(this, [this] { refreshBatchListWithDownloadedImageSet(); });
        // An empty title means there is nothing to announce.
        if (!end.noticeTitle.isEmpty()) {
            prompts().beginAlert(window(), VUKImageSetModeCore::submittedNotice(end), this, [this](int, bool suppress) {
                if (suppress) {
                    defaults().setObject(NoAutosubmitAlertKey, true);
                    defaults().synchronize();
                }
            });
        }
        break;
    }
    updateControlsStates();
    Q_EMIT submitLoopEnded();
}

// ---- Returning ---------------------------------------------------------------------------

void VUKImageSetModeController::cancelImageSet()
{
    if (!isConnected()) {
        showAlert(text("UnableToCancel"), text("NoInternet"));
        return;
    }
    const QList<VUKConfigBatchPtr> rows = VUKImageSetModeCore::rowsForKeys(m_list.loadedBatches, selectedSetKeys());
    if (rows.isEmpty())
        return;
    const std::shared_ptr<VUKImageSetSubmission> submission = makeSubmission();
    if (!submission) {
        showAlert(text("UnableToConnect"), text("WsErr"));
        return;
    }
    VUKReturnQueue::Hooks hooks;
    // Captures the shared submission and nothing of the controller, because reasonSheetEnded
    // copies this sender into work on a worker thread. The hooks below do use the controller and
    // its session.
    hooks.returnSet = [submission](const VUKConfigBatch &batch, qint32 reasonEnum, const QString &reason,
                          VUKError *error) { return submission->returnBatch(batch, reasonEnum, reason, error); };
    // Lets the queue tell whether a set it returns is the one now open, for which the two hooks
    // below save the statistics and unload it. No value means that no set is loaded.
    hooks.openSetId = [this]() -> std::optional<qint64> {
        VUKBatchInfo *info = m_session.batchInfo;
        if (info && info->isBatchLoaded())
            return info->batchId();
        return std::nullopt;
    };
    hooks.saveOpenStatistics = [this] { opening().saveStatistics(); };
    hooks.unloadOpenSet = [this] { performSuspend(); };
    m_returnQueue = std::make_unique<VUKReturnQueue>(std::move(hooks));
    // Sets are returned one at a time. showNextReasonSheet asks the reason for the current one,
    // reasonSheetEnded sends it, and returnStep goes on to the next or ends the queue. Two sets
    // returned without trouble give sheet, call, Next, sheet, call, Done.
    m_returnQueue->start(rows);
    updateControlsStates();
    showNextReasonSheet();
}

VUKConfigBatchPtr VUKImageSetModeController::returningSet() const
{
    return m_returnQueue ? m_returnQueue->current() : nullptr;
}

void VUKImageSetModeController::showNextReasonSheet()
{
    const VUKConfigBatchPtr returned = returningSet();
    if (!returned)
        return;
    auto *dialog = new VUKCancelReasonDialog(returned->projectName(), window());
    dialog->setObjectName(QStringLiteral("cancelReasonDialog"));
    dialog->beginSheetModalForWindow(window(), [this, dialog](int code) {
        // The answers are copied out first, as the next step may already put up the dialog for the
        // following set.
        const qint32 reasonEnum = qint32(dialog->cancelReasonEnum());
        const QString reason = dialog->reason();
        dialog->deleteLater();
        reasonSheetEnded(code, reasonEnum, reason);
    });
}

void VUKImageSetModeController::reasonSheetEnded(int code, qint32 reasonEnum, const QString &reason)
{
    if (!m_returnQueue)
        return;
    const VUKReturnQueue::Begun begun = m_returnQueue->begin(code);
    // The queue decides from the sheet's code whether there is anything to send. If not, its step
    // is carried out at once, with no call to the service.
    if (!begun.send) {
        returnStep(begun.step);
        return;
    }
    struct Answer {
        bool returned = false;
        VUKError error;
    };
    // Shared by the work, which fills it in, and the finish step, which reads it; it lives as long
    // as either needs it. The row is held by a shared pointer too, so it outlives a change of the
    // list.
    auto answer = std::make_shared<Answer>();
    const VUKConfigBatchPtr row = begun.row;
    // The call runs on a worker thread with its own copy of the sender.
    const auto work = [row, reasonEnum, reason, answer, send = m_returnQueue->sender()] {
        answer->returned = send(*row, reasonEnum, reason, &answer->error);
        // True means that the waiting is over, not that the set was returned; a failure travels in
        // the answer. In startLoop the sheet's work answers false instead, because there the loop
        // closes the sheet.
        return true;
    };
    m_waitDialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        window(), work,
        [this, answer] {
            // Cleared before the next step, so the member does not point to a sheet that is
            // ending.
            m_waitDialog = nullptr;
            if (m_returnQueue)
                returnStep(m_returnQueue->complete(answer->returned, answer->error));
        },
        text("ReturningImageSet"));
}

void VUKImageSetModeController::returnStep(const VUKReturnQueue::Step &step)
{
    // Stopped and Done drop the queue, so the buttons can come back in updateControlsStates below.
    // Next keeps it and asks for the following reason.
    switch (step.kind) {
    case VUKReturnQueue::Step::Kind::Stopped:
        m_returnQueue.reset();
        presentError(step.error);
        break;
    case VUKReturnQueue::Step::Kind::Next: showNextReasonSheet(); break;
    case VUKReturnQueue::Step::Kind::Done: m_returnQueue.reset(); break;
    }
    // Decided apart from the kind of step, so a queue that stops with an error can still bring the
    // list up to date.
    if (step.rebuild)
        refreshBatchListWithDownloadedImageSet();
    updateControlsStates();
    // Sent once for a whole queue, when it stops or is done, and not between two sets.
    if (step.kind != VUKReturnQueue::Step::Kind::Next)
        Q_EMIT returnEnded();
}

// ---- Downloading ---------------------------------------------------------------------------

void VUKImageSetModeController::downloadImageSets()
{
    // Handed to the four notices below that stop a download, so that closing any of them rebuilds
    // the list. An error shown through presentError does not do this.
    const auto refresh
        = [this] { refreshBatchListWithDownloadedImageSet({}, VUKImageSetModeCore::Rebuild::DownloadNoticeEnded); };
    if (!isConnected()) {
        showAlert(text("UnableToDownload"), text("NoInternet"), refresh);
        return;
    }
    VUKWOstrelWebService *server = m_environment.online ? m_environment.online->keyingService() : nullptr;
    if (!server || !m_environment.downloadEnvironment) {
        showAlert(text("UnableToConnect"), text("WsErr"), refresh);
        return;
    }
    if (m_environment.online)
        m_environment.online->ensureUserOnline();
    struct Answer {
        qint64 allowance = 0;
        VUKError error;
    };
    auto answer = std::make_shared<Answer>();
    // Disabled while the allowance is asked, the button gives the keyboard
    // away; it takes it back for the notice's end (or the dialog's).
    const bool hadKeyboard = m_downloadButton->window()->focusWidget() == m_downloadButton;
    m_downloadButton->setEnabled(false);
    // The service is asked from the sheet's work through a plain pointer, so it has to stay alive
    // until the sheet ends.
    m_waitDialog = VUKWaitSheetDialog::showWaitDialogForWindow(
        window(),
        [server, answer] {
            answer->allowance = server->maxBatchesAllowedWithError(&answer->error);
            return true;
        },
        [this, answer, refresh, hadKeyboard] {
            m_waitDialog = nullptr;
            // Turns the Download button on again if the selection and the session allow it. This
            // has to come before the focus is set, since a disabled button does not take it.
            updateControlsStates();
            if (hadKeyboard && m_downloadButton->isEnabled())
                m_downloadButton->setFocus(Qt::OtherFocusReason);
            if (answer->error) {
                // Some errors are shown as they are; the others become the general notice that no
                // connection could be made.
                if (VUKImageSetModeCore::presentsAllowanceError(answer->error))
                    presentError(answer->error);
                else
                    showAlert(text("UnableToConnect"), text("WsErr"), refresh);
                return;
            }
            // Weighs the allowance against the number of sets already in the list. The answer is
            // either a notice saying why nothing can be downloaded or the remaining number that
            // the dialog lets the user choose from.
            const VUKImageSetList::DownloadDecision decision = VUKImageSetList::decideDownload(
                std::uint64_t(answer->allowance), std::uint64_t(m_list.loadedBatches.size()));
            if (!decision.showDialog) {
                showAlert(decision.noticeTitle, decision.noticeText, refresh);
                return;
            }
            // The member is empty unless a dialog has not yet ended, because dialogDidEndWithCode
            // clears it; each opening thus gets a new dialog with a fresh environment.
            if (!m_downloadDialog)
                m_downloadDialog = new VUKDownloadImageSetDialog(m_environment.downloadEnvironment(), window());
            m_downloadDialog->showSheetForWindow(window(), this, decision.remaining);
        },
        text("CheckingAllowance"));
}

void VUKImageSetModeController::dialogDidEndWithCode(std::int64_t code)
{
    if (!m_downloadDialog)
        return;
    // Code 1 means sets have arrived: the list is rebuilt with the first of them to be selected,
    // and Downloaded asks for the keyboard to go to the list. After any other code the list stays
    // as it is. The key is read here, before the dialog is given up for deletion.
    if (code == 1)
        refreshBatchListWithDownloadedImageSet(
            m_downloadDialog->downloadedImageSet(), VUKImageSetModeCore::Rebuild::Downloaded);
    m_downloadDialog->deleteLater();
    m_downloadDialog = nullptr;
    // The keyboard comes back to the window, in the list of sets (or on the
    // Download button while the list is empty), not to no window at all.
    if (QWidget *main = window())
        main->activateWindow();
    QWidget *next = m_outline && code == 1 ? static_cast<QWidget *>(m_outline) : m_downloadButton;
    if (next)
        next->setFocus(Qt::OtherFocusReason);
    // The list shows the new set when its rebuild ends (until then it may be
    // hidden behind the getting-started page, where no focus reaches it),
    // and takes the keyboard then.
}

// ---- Helpers -------------------------------------------------------------------------------

void VUKImageSetModeController::showAlert(const QString &title, const QString &message, std::function<void()> done)
{
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("imageSetAlert");
    alert.icon = VUKPrompts::Icon::Warning;
    alert.text = title;
    alert.informativeText = message;
    alert.defaultButton = text("OKButton");
    // Stays empty when the caller has nothing to do afterwards. Otherwise `done` runs when the
    // alert ends, whatever button or box state that brings.
    VUKPrompts::AlertEnd end;
    if (done)
        end = [done = std::move(done)](int, bool) { done(); };
    prompts().beginAlert(window(), alert, this, std::move(end));
}

void VUKImageSetModeController::presentError(const VUKError &error)
{
    // The error goes through willPresentError first, so the environment's presenter and the plain
    // alert used in its absence show the same wording.
    const VUKError shown = VUKImageSetSubmission::willPresentError(error);
    if (m_environment.presentError)
        m_environment.presentError(shown);
    else
        showAlert(shown.localizedDescription(), shown.localizedRecoverySuggestion());
}

QWidget *VUKImageSetModeController::window() const
{
    // A widget without a parent is its own window, so the view's window counts only once the view
    // sits inside another. Until then the main window's controller is asked, and the view itself
    // is the last resort. Before makeView that can be null, so callers that need a window test for
    // it.
    if (m_view && m_view->window() && m_view->window() != m_view)
        return m_view->window();
    if (VUKMainWindowControlling *controller = m_environment.window) {
        if (QWidget *main = controller->mainWindow())
            return main;
    }
    return m_view;
}

QString VUKImageSetModeController::userName() const
{
    return m_environment.online ? m_environment.online->userName() : QString();
}

bool VUKImageSetModeController::isConnected() const
{
    // Without an online session the answer is no, so submitting, returning and downloading each
    // stop at their first check with the notice about the connection.
    return m_environment.online && m_environment.online->isConnectedToInternet();
}

VUKUserDefaults &VUKImageSetModeController::defaults() const
{
    return *m_environment.defaults;
}

VUKImageSetOpening VUKImageSetModeController::opening() const
{
    // A new object for each use, holding no state between calls; what has to last is in the
    // session it is given.
    return VUKImageSetOpening(m_session);
}

VUKImageSetOpening::Options VUKImageSetModeController::openingOptions() const
{
    VUKImageSetOpening::Options options;
    // Gathered anew for each opening, so a change of user, language preference or time counts from
    // the next set on. The clock can be replaced through the environment, as it can for the list's
    // rebuild.
    options.userName = userName();
    options.useProjectLanguage = defaults().boolForKey(UseProjectLanguageKey);
    options.station = QSysInfo::machineHostName();
    options.toolVersion = VUKImageSetOpening::toolVersion();
    options.now = m_environment.now ? m_environment.now() : QDateTime::currentDateTimeUtc();
    return options;
}

std::shared_ptr<VUKImageSetSubmission> VUKImageSetModeController::makeSubmission() const
{
    VUKWOstrelWebService *server = m_environment.online ? m_environment.online->keyingService() : nullptr;
    VUKWOstrelStatsWebService *stats = m_environment.online ? m_environment.online->statisticsService() : nullptr;
    // Submitting and returning need both services. With either missing the result is null, and the
    // callers show the connection notice instead of starting.
    if (!server || !stats)
        return nullptr;
    return std::make_shared<VUKImageSetSubmission>(
        VUKImageSetSubmission::Services{server, stats, userName(), m_environment.online->userId()});
}
