#include "VUKGettingStartedTooltip.h"
#include "VUKGettingStartedTooltipDelegate.h"
#include "VUKKeyboardWindow.h"
#include "VUKMenuContainedButton.h"
#include "VUKTooltip.h"

#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKTestEvents.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TipsTest : public testing::Test {
protected:
    TipsTest()
    {
        window.resize(600, 400);
        window.show();
    }
    ~TipsTest() override
    {
        for (QMessageBox *notice : window.findChildren<QMessageBox *>())
            delete notice;
    }
    QMessageBox *notice() const
    {
        const QList<QMessageBox *> notices = window.findChildren<QMessageBox *>();
        return notices.isEmpty() ? nullptr : notices.last();
    }
    // Counts the close notifications whose object is `object`.
    int closes(const void *object) const { return m_closes.value(object); }

    QTemporaryDir folder;
    VUKUserDefaults defaults{folder.filePath(QStringLiteral("prefs.conf"))};
    VUKGettingStartedTips tips{defaults};
    QWidget window;

private:
    QHash<const void *, int> m_closes;
    VUKObserverToken m_observer{VUKGettingStartedTips::DidCloseNotification, nullptr,
        [this](const VUKNotification &notification) { ++m_closes[notification.object]; }};
};

TEST_F(TipsTest, ATipViewShowsOnlyWhileAcceptedAndNotDismissed)
{
    auto *tip = new VUKGettingStartedTooltip(tips, &window);
    tip->setGeometry(20, 20, 246, 146);
    tip->setTooltipId(QStringLiteral("matchRecords"));
    EXPECT_TRUE(tip->isVisible());
    tip->setAcceptable(false);
    EXPECT_FALSE(tip->isVisible());
    tip->setAcceptable(true);
    EXPECT_TRUE(tip->isVisible());
    // The content sits 23 inside the frame, the text below the title and separator.
    EXPECT_EQ(tip->container()->geometry(), QRect(23, 23, 200, 100));
    EXPECT_EQ(tip->text()->geometry(), QRect(0, 23, 200, 77));
    EXPECT_EQ(tip->closeButton()->geometry(), QRect(180, 0, 20, 20));
}

TEST_F(TipsTest, TheCloseButtonDismissesForGoodWithoutAFollowUpNotice)
{
    auto *tip = new VUKGettingStartedTooltip(tips, &window);
    tip->setTooltipId(QStringLiteral("arbitrate"));
    QTest::mouseClick(tip->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(tips.isCanShowTip(QStringLiteral("arbitrate")));
    EXPECT_EQ(closes(tip), 1);
    QTest::qWait(0);
    EXPECT_EQ(notice(), nullptr) << "a notice follows the close";
}

TEST_F(TipsTest, ResettingBringsDismissedTipsBackAtOnce)
{
    defaults.setObject(kVUKTooltipAlertDefaultsKey, true);
    auto *tip = new VUKGettingStartedTooltip(tips, &window);
    tip->setTooltipId(QStringLiteral("highlights"));
    tip->closeButtonClick();
    ASSERT_FALSE(tip->isVisible());
    tips.resetAll();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tips.isSomeTipsDisabled());
    // A tip that its owner does not accept stays hidden.
    tip->setAcceptable(false);
    tips.resetAll();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TipsTest, APopoverShowsOnceAndEscapeOrItsCloseButtonCloseIt)
{
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(100, 100, 80, 30);
    anchor->show();
    VUKGettingStartedTooltipDelegate delegate(tips);
    QList<VUKTooltip *> closedByUser;
    delegate.tipClosedByUser = [&closedByUser](VUKTooltip *tip) { closedByUser.append(tip); };
    VUKTooltip tooltip;
    tooltip.setTooltipId(QStringLiteral("imageGuides"));
    tooltip.setDelegate(&delegate);
    tooltip.setContentView(new QLabel(QStringLiteral("Drag a guide from the ruler.")));

    // Shown once, it counts as read: it does not come back on the next page.
    tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    ASSERT_TRUE(tooltip.isShown());
    EXPECT_EQ(tooltip.anchorView(), anchor);
    EXPECT_EQ(delegate.anchorViewForTooltip(&tooltip), anchor);
    EXPECT_EQ(tooltip.backgroundColor(), VUKTooltip::defaultBackgroundColor());
    EXPECT_EQ(tooltip.frameView()->parentWidget(), &window);
    EXPECT_GE(tooltip.frameView()->y(), anchor->geometry().bottom() - 20); // below the anchor
    EXPECT_FALSE(tips.isCanShowTip(QStringLiteral("imageGuides")));
    // The program's close (the mode hides): a notification, nothing asked.
    tooltip.close();
    EXPECT_FALSE(tooltip.isShown());
    EXPECT_EQ(closes(&tooltip), 1);
    EXPECT_TRUE(closedByUser.isEmpty());
    tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    EXPECT_FALSE(tooltip.isShown()) << "shown a second time";

    // Brought back, it is closed by Escape wherever the keyboard is in its window.
    tips.resetAll();
    auto *field = new QLineEdit(&window);
    field->show();
    field->setFocus();
    tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    ASSERT_TRUE(tooltip.isShown());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(tooltip.isShown()) << "Escape left the tip";
    EXPECT_EQ(closedByUser, QList<VUKTooltip *>{&tooltip});
    EXPECT_EQ(delegate.anchorViewForTooltip(&tooltip), nullptr);
    EXPECT_TRUE(delegate.closeReasonForTooltip(&tooltip).isNull());

    // A field that takes Escape itself (an editor with its list) has it
    // first; the balloon closes on the next Escape, which the field leaves.
    tips.resetAll();
    class TakesOneEscape : public QLineEdit {
    public:
        using QLineEdit::QLineEdit;
        int escapes = 0;

    protected:
        // Asks for the first Escape and uses it; has no use for more.
        bool event(QEvent *event) override
        {
            const bool escape = (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
            if (escape && escapes == 0) {
                if (event->type() == QEvent::KeyPress)
                    ++escapes;
                event->accept();
                return true;
            }
            if (escape && event->type() == QEvent::KeyPress)
                ++escapes;
            return QLineEdit::event(event);
        }
    };
    auto *editor = new TakesOneEscape(&window);
    editor->show();
    editor->setFocus();
    tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    ASSERT_TRUE(tooltip.isShown());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->escapes, 1) << "the editor's Escape went to the balloon";
    EXPECT_TRUE(tooltip.isShown());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(tooltip.isShown()) << "Escape left the tip once the editor had no use for it";
    EXPECT_EQ(editor->escapes, 1);

    // Its close button closes it too; no notice follows either close.
    tips.resetAll();
    tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
    QTest::mouseClick(tooltip.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(tooltip.isShown());
    EXPECT_EQ(closedByUser.size(), 3);
    QTest::qWait(0);
    EXPECT_EQ(notice(), nullptr);
}

// A balloon the keyer clicked into gives the keyboard back, when it closes,
// to the field it had when the balloon came up, not to the next widget in
// the window's Tab chain.
TEST_F(TipsTest, AClosedPopoverGivesTheKeyboardBackToTheFieldItCameOver)
{
    auto *field = new QLineEdit(&window);
    field->show();
    window.activateWindow();
    ASSERT_TRUE(waitForKeyboardWindow(&window));
    field->setFocus();
    VUKTooltip tooltip;
    tooltip.setContentView(new QLabel(QStringLiteral("Choose the page's form type here.")));
    tooltip.showRelativeToRect(field->rect(), field, Qt::BottomEdge);
    ASSERT_TRUE(tooltip.isShown());
    auto *after = new QPushButton(QStringLiteral("After"), &window); // after the balloon in the Tab chain
    after->show();
    QTest::mouseClick(tooltip.frameView(), Qt::LeftButton, {}, QPoint(4, tooltip.frameView()->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), tooltip.frameView());
    QTest::keyClick(tooltip.frameView(), Qt::Key_Escape);
    EXPECT_FALSE(tooltip.isShown());
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// The balloon goes beside its anchor on the side asked for unless it would
// cover a button there (a push button or a tool-strip button); then on a side
// where it covers none.
TEST_F(TipsTest, APopoverNeverCoversAButtonWhereTheWindowHasRoom)
{
    const std::function<QWidget *(QWidget *)> makers[] = {
        [](QWidget *parent) -> QWidget * { return new QPushButton(QStringLiteral("Cancel"), parent); },
        [](QWidget *parent) -> QWidget * {
            auto *button = new VUKMenuContainedButton(parent);
            button->setTitle(QStringLiteral("Instructions"));
            return button;
        },
    };
    for (const auto &make : makers) {
        QWidget area(&window);
        area.setGeometry(window.rect());
        auto *anchor = new QPushButton(QStringLiteral("Form Type"), &area);
        anchor->setGeometry(250, 150, 100, 30);
        QWidget *below = make(&area);
        below->setGeometry(250, 200, 100, 30);
        area.show();
        VUKTooltip tooltip;
        tooltip.setContentView(new QLabel(QStringLiteral("Choose the form of the page.")));
        tooltip.showRelativeToRect(anchor->rect(), anchor, Qt::BottomEdge);
        ASSERT_TRUE(tooltip.isShown());
        const QRect balloon = tooltip.frameView()->geometry().adjusted(20, 20, -20, -20);
        for (QWidget *button : {static_cast<QWidget *>(anchor), below})
            EXPECT_FALSE(balloon.intersects(button->geometry())) << below->metaObject()->className();
        EXPECT_TRUE(window.rect().contains(tooltip.frameView()->geometry()));
        tooltip.close();
    }
}

// The arrow's tip meets its anchor's edge: a small control (a count box)
// keeps its value in sight whichever side the balloon takes.
TEST_F(TipsTest, TheArrowPointsAtItsAnchorWithoutCoveringIt)
{
    auto *count = new QSpinBox(&window);
    count->setGeometry(270, 185, 60, 26);
    count->show();
    for (const Qt::Edge edge : {Qt::BottomEdge, Qt::TopEdge, Qt::LeftEdge, Qt::RightEdge}) {
        VUKTooltip tooltip;
        tooltip.setContentView(new QLabel(QStringLiteral("How many sets.")));
        tooltip.showRelativeToRect(count->rect(), count, edge);
        ASSERT_TRUE(tooltip.isShown()) << edge;
        const QRect frame = tooltip.frameView()->geometry();
        const QRect overlap = frame.intersected(count->geometry());
        EXPECT_LE(std::min(overlap.width(), overlap.height()), 1)
            << edge << ": the arrow reaches " << std::min(overlap.width(), overlap.height()) << " px into its anchor";
        // And it reaches the anchor: at most a pixel away.
        EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).intersects(count->geometry())) << edge << ": pointing at nothing";
        tooltip.close();
    }
}

TEST_F(TipsTest, APopoverWithoutIdentifierAlwaysShowsAndIsNeverRecorded)
{
    defaults.setObject(kVUKTooltipAlertDefaultsKey, true);
    VUKGettingStartedTooltipDelegate delegate(tips);
    VUKTooltip tooltip;
    tooltip.setDelegate(&delegate);
    for (int round = 0; round < 2; ++round) {
        tooltip.showRelativeToRect(QRect(0, 0, 10, 10), &window, Qt::RightEdge);
        ASSERT_TRUE(tooltip.isShown());
        tooltip.performClose();
    }
    EXPECT_FALSE(defaults.objectForKey(kVUKTooltipDefaultsKey).toMap().contains(QString()));
    // A close of a popover that is not shown still tells the observers.
    tooltip.performClose();
    EXPECT_EQ(closes(&tooltip), 3);
}

TEST_F(TipsTest, TheBackgroundColourIsFixedWhileShown)
{
    VUKTooltip tooltip;
    tooltip.setBackgroundColor(Qt::red);
    tooltip.showRelativeToRect(QRect(0, 0, 10, 10), &window, Qt::TopEdge);
    tooltip.setBackgroundColor(Qt::blue);
    EXPECT_EQ(tooltip.backgroundColor(), QColor(Qt::red));
    tooltip.close();
    tooltip.setBackgroundColor(QColor());
    EXPECT_FALSE(tooltip.backgroundColor().isValid());
}

} // namespace
