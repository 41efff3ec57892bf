#include "VUKReviewFeedbacksViewController.h"

#include "VUKBundle.h"
#include "VUKExternalURLOpener.h"
#include "VUKReviewFeedbacksController.h"
#include "VUKWebLinkPolicy.h"
#include "VUKWebView.h"
#include "VUKWindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

VUKReviewFeedbacksViewController::VUKReviewFeedbacksViewController(
    VUKReviewFeedbacksController &controller, VUKExternalURLOpener &opener, WebViewFactory webViews, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_opener(opener)
{
    setObjectName(QStringLiteral("ReviewFeedbacksPane"));
    m_table = new QTableView(this);
    m_table->setModel(&m_controller.model());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows are chosen with the arrows; Tab goes on to the window's next control.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as its title and cells, so a project's name is not
    // cut while the last column stands empty; the last takes what is left
    // (sizing it too would end the table short of the pane's edge).
    const auto fitColumns = [this] {
        for (int column = 0; column + 1 < m_table->model()->columnCount(); ++column)
            m_table->resizeColumnToContents(column);
    };
    connect(&m_controller.model(), &QAbstractItemModel::modelReset, this, fitColumns);
    connect(&m_controller.model(), &QAbstractItemModel::rowsInserted, this, fitColumns);
    connect(&m_controller.model(), &QAbstractItemModel::dataChanged, this, fitColumns);
    fitColumns();
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    m_displayDetails = new QAction(VUKBundle::text("FeedbackShowDetails"), this);
    m_displayDetails->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_displayDetails->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_displayDetails, &QAction::triggered, this, &VUKReviewFeedbacksViewController::displayDetails);
    m_deleteFeedback = new QAction(VUKBundle::text("FeedbackDismiss"), this);
    m_deleteFeedback->setShortcut(QKeySequence::Delete);
    m_deleteFeedback->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_deleteFeedback, &QAction::triggered, this, &VUKReviewFeedbacksViewController::deleteFeedback);
    m_table->addAction(m_displayDetails);
    m_table->addAction(m_deleteFeedback);
    // Said by a screen reader, and the heading of the list's keys in
    // Keyboard Shortcuts.
    m_table->setAccessibleName(VUKBundle::text("FeedbackListName"));

    // The clicked row is the one the pointer was pressed on; a key or menu
    // action without one takes the selected row.
    connect(m_table, &QTableView::pressed, this, [this](const QModelIndex &index) { m_clickedRow = index.row(); });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        m_clickedRow = index.row();
        displayDetails();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_clickedRow = -1;
        validateUserInterfaceItems();
    });
    connect(&m_controller.model(), &QAbstractItemModel::modelReset, this, [this] {
        m_clickedRow = -1;
        validateUserInterfaceItems();
    });
    connect(&m_controller.model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        m_clickedRow = -1;
        validateUserInterfaceItems();
    });

    // A window of its own with a title bar (a pop-up would have none and
    // vanish at the first click elsewhere); Escape closes it.
    m_popover = new QFrame(this, Qt::Dialog);
    m_popover->setObjectName(QStringLiteral("ReviewFeedbackDetails"));
    m_popover->setWindowTitle(VUKBundle::text("FeedbackDetailsTitle"));
    // Escape as the window's shortcut: it reaches the window before the
    // page, which takes every key it is given.
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), m_popover);
    connect(closeKey, &QShortcut::activated, m_popover, &QWidget::close);
    m_popover->installEventFilter(this);
    auto *popoverLayout = new QVBoxLayout(m_popover);
    popoverLayout->setContentsMargins(0, 0, 0, 0);
    m_browser = webViews ? webViews() : VUKWebView::create();
    // The reviewer's page is the service's HTML: it needs no local file, and
    // must not show any.
    m_browser->setLocalFileAccess(false);
    popoverLayout->addWidget(m_browser->widget());
    m_popover->resize(browserInitialBounds());
    const VUKWebLinkPolicy policy(m_controller.pagesFolder());
    m_browser->setNavigationHandler([this, policy](const QUrl &url, VUKWebLinkPolicy::Navigation navigation) {
        return url == QUrl(QStringLiteral("about:blank"))
            || VUKWebView::followLinkPolicy(policy, m_opener, url, navigation);
    });
    // The page is measured, and the popover fitted to it, once its load has
    // ended and whenever its layout changes: the blank page the popover opens
    // with may still be loading when the page comes, and then the engine
    // reports the blank page's end, never the page's.
    m_browser->setLoadFinishedHandler([this](bool ok) {
        if (ok)
            measurePage();
    });
    m_browser->setContentsSizeChangedHandler([this] { measurePage(); });

    connect(&m_controller, &VUKReviewFeedbacksController::popoverRequested, this,
        &VUKReviewFeedbacksViewController::showPopover);
    connect(&m_controller, &VUKReviewFeedbacksController::detailsPageReady, this,
        &VUKReviewFeedbacksViewController::showPage);

    m_controller.start();
    validateUserInterfaceItems();
}

VUKReviewFeedbacksViewController::~VUKReviewFeedbacksViewController()
{
    // The browser's widget belongs to the popover's layout: take it back
    // before the view goes.
    if (m_browser && m_browser->widget())
        m_browser->widget()->setParent(nullptr);
}

int VUKReviewFeedbacksViewController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void VUKReviewFeedbacksViewController::validateUserInterfaceItems()
{
    const bool enabled = m_controller.canPerformAction(m_clickedRow, selectedRow());
    m_displayDetails->setEnabled(enabled);
    m_deleteFeedback->setEnabled(enabled);
}

void VUKReviewFeedbacksViewController::displayDetails()
{
    m_controller.displayDetails(m_clickedRow, selectedRow());
}

void VUKReviewFeedbacksViewController::deleteFeedback()
{
    m_controller.deleteFeedback(m_clickedRow, selectedRow());
}

bool VUKReviewFeedbacksViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popover) {
        // Closed with the keyboard, however: the list's window takes it back
        // once the details are hidden (a desktop without a window manager
        // names no window by itself). The hiding has let it go already.
        if (event->type() == QEvent::Close)
            m_popoverHadKeyboard = QApplication::activeWindow() == m_popover;
        else if (event->type() == QEvent::Hide && std::exchange(m_popoverHadKeyboard, false) && window()->isVisible())
            window()->activateWindow();
    }
    if (watched == m_table && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const int row = VUKReviewFeedbacksController::rowSelectedOnFocus(
            m_controller.model().rowCount(), selectedRow(), reason == Qt::MouseFocusReason);
        if (row >= 0)
            m_table->selectRow(row);
    }
    return QWidget::eventFilter(watched, event);
}

void VUKReviewFeedbacksViewController::showPopover(int row)
{
    Q_UNUSED(row)
    m_page = QUrl();
    m_fittedTo.reset();
    m_browser->load(QUrl(QStringLiteral("about:blank")));
    placePopover(browserInitialBounds());
    m_popover->show();
    // The details the user asked for take the keyboard, so Escape closes them.
    m_popover->raise();
    m_popover->activateWindow();
}

void VUKReviewFeedbacksViewController::placePopover(const QSize &size)
{
    const QWidget *owner = window();
    const QScreen *screen = owner->screen() ? owner->screen() : QApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    const auto frameOf = [](const QWidget *widget) {
        return widget->windowHandle() ? widget->windowHandle()->frameMargins() : QMargins();
    };
    const QMargins frame = VUKWindowPlacement::expectedFrame(frameOf(m_popover), frameOf(owner));
    m_popover->setGeometry(
        VUKWindowPlacement::place(size, frame, owner->isVisible() ? owner->frameGeometry() : QRect(), available));
}

QSize VUKReviewFeedbacksViewController::availableForPopover() const
{
    const QScreen *screen = m_popover->screen() ? m_popover->screen() : QApplication::primaryScreen();
    return screen ? screen->availableSize() * 3 / 4 : QSize(1024, 768);
}

void VUKReviewFeedbacksViewController::showPage(const QUrl &page)
{
    m_page = page;
    m_browser->load(page.isEmpty() ? QUrl(QStringLiteral("about:blank")) : page);
}

void VUKReviewFeedbacksViewController::measurePage()
{
    // Only the page asked for: not the blank page, nor the page before it
    // while the popover opens at its first size. The engine may spell the
    // file's address otherwise (percent-encoded).
    const QUrl shown = m_browser->url();
    if (m_page.isEmpty() || !shown.isLocalFile() || shown.toLocalFile() != m_page.toLocalFile())
        return;
    m_browser->measureContents(availableForPopover().width(), [this, page = m_page](const QSizeF &size) {
        if (page == m_page)
            fitPopover(size);
    });
}

void VUKReviewFeedbacksViewController::fitPopover(const QSizeF &documentSize)
{
    // The popover is fitted once per size of its page: a window the user
    // resized keeps that size, though its page lays out anew in it.
    if (m_fittedTo == documentSize)
        return;
    m_fittedTo = documentSize;
    const int scroller = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = m_popover->frameWidth() * 2;
    // The title whole in the title bar, and a few lines.
    const QFontMetrics metrics = m_popover->fontMetrics();
    const QSize minimum(
        VUKWindowPlacement::widthForTitle(metrics.horizontalAdvance(m_popover->windowTitle()), metrics.height()),
        metrics.height() * 4);
    if (const std::optional<QSize> size
        = VUKReviewFeedbacksController::popoverContentSize(documentSize, availableForPopover(), scroller, minimum))
        placePopover(*size + QSize(frame, frame));
}
