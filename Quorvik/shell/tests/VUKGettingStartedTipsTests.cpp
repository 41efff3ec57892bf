/*
 * Checks which getting started tips may still be shown, the shape of the balloon they appear in
 * and who receives Escape while one is open. The tips object keeps its state in the user defaults
 * as a dictionary of dismissed identifiers plus a separate flag for the notice, so its tests write
 * or read those two keys in a temporary file. The balloon and Escape tests call static functions
 * with plain values and need no window.
 */
#include "VUKGettingStartedTips.h"
#include "VUKTooltipBalloon.h"
#include "VUKTooltipEscape.h"

#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKUserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh settings file. The members are built in the order they are declared, and
// each needs the one before it: the folder names the file, the defaults open it and the tips use
// the defaults. Moving one breaks the setup.
class VUKGettingStartedTipsTest : public testing::Test {
protected:
    QString file() const { return m_folder.filePath(QStringLiteral("prefs.conf")); }
    QTemporaryDir m_folder;
    VUKUserDefaults m_defaults{file()};
    VUKGettingStartedTips m_tips{m_defaults};
};

TEST_F(VUKGettingStartedTipsTest, ATipIsShownUntilDismissedAndAgainAfterAReset)
{
    const QString tip = QStringLiteral("imageGuides");
    EXPECT_TRUE(m_tips.isCanShowTip(tip));
    EXPECT_FALSE(m_tips.isSomeTipsDisabled());
    m_tips.switchOffTip(tip);
    EXPECT_FALSE(m_tips.isCanShowTip(tip));
    // Both questions agree for a named tip; they differ only for the empty identifier, as the next
    // test shows.
    EXPECT_FALSE(m_tips.tooltipShouldShow(tip));
    EXPECT_TRUE(m_tips.isCanShowTip(QStringLiteral("keyingShortcuts")));
    EXPECT_TRUE(m_tips.isSomeTipsDisabled());

    // Written to disk at once, as a dictionary another process reads back.
    QSettings stored(file(), QSettings::IniFormat);
    EXPECT_EQ(stored.value(kVUKTooltipDefaultsKey).toMap().value(tip).toBool(), true);

    // Declared before the observer, whose handler writes to it by reference. Only notifications
    // without an object are counted, so 1 also proves that the reset names no sender.
    int resets = 0;
    VUKObserverToken observer(VUKGettingStartedTips::DidResetNotification, nullptr,
        [&](const VUKNotification &notification) { resets += notification.object == nullptr; });
    m_tips.resetAll();
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(m_tips.isCanShowTip(tip));
    EXPECT_FALSE(m_tips.isSomeTipsDisabled());
}

TEST_F(VUKGettingStartedTipsTest, TheEmptyIdentifier)
{
    // A popover without identifier always shows; a tip view without one is
    // switched off like any other, and then every such view stays hidden.
    m_tips.switchOffTip(QString());
    EXPECT_TRUE(m_tips.tooltipShouldShow(QString()));
    EXPECT_FALSE(m_tips.isCanShowTip(QString()));
}

// Tips count as disabled as soon as a dictionary is stored, even an empty one, or when the notice
// is suppressed. Whether one tip shows depends on its own entry alone: it is hidden when mapped to
// true, and shown when mapped to false or absent.
TEST_F(VUKGettingStartedTipsTest, DisabledStates)
{
    struct Case {
        const char *fault;
        QVariant tips;
        QVariant alert;
        bool disabled;
        bool canShowA;
    };
    const QList<Case> cases = {
        {"nothing stored", QVariant(), QVariant(), false, true},
        {"the registered plain boolean is no dictionary", QVariant(false), QVariant(), false, true},
        {"an empty dictionary already counts", QVariantMap(), QVariant(), true, true},
        {"a tip mapped to false still shows", QVariantMap{{QStringLiteral("A"), false}}, QVariant(), true, true},
        {"the notice alone suppressed", QVariant(), QVariant(true), true, true},
        {"a dismissed tip", QVariantMap{{QStringLiteral("A"), true}}, QVariant(false), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // Both keys are written for each row, so nothing is left over from the row before.
        m_defaults.setObject(kVUKTooltipDefaultsKey, c.tips);
        m_defaults.setObject(kVUKTooltipAlertDefaultsKey, c.alert);
        EXPECT_EQ(m_tips.isSomeTipsDisabled(), c.disabled);
        EXPECT_EQ(m_tips.isCanShowTip(QStringLiteral("A")), c.canShowA);
    }
}

TEST_F(VUKGettingStartedTipsTest, SuppressingTheNoticeCountsAsSomeTipsDisabled)
{
    EXPECT_FALSE(m_tips.isAlertSuppressed());
    m_tips.suppressAlert();
    EXPECT_TRUE(m_tips.isAlertSuppressed());
    EXPECT_TRUE(m_tips.isSomeTipsDisabled());
    // Read through a separate settings object, to show that the flag has reached the file.
    EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value(kVUKTooltipAlertDefaultsKey).toBool(), true);
}

// The frame loses 20 on each side, so 200 leaves 160. The arrow's base takes 40 and stays 10 from
// either end: start is 10, middle is (160 - 40) / 2 = 60 and end is 160 - 40 - 10 = 110.
TEST(VUKTooltipBalloon, ArrowOffsetsOfA200WideFrame)
{
    // Inner length 160.
    EXPECT_EQ(VUKTooltipBalloon::arrowOffset(VUKTooltipBalloon::TopStart, 160), 10);
    EXPECT_EQ(VUKTooltipBalloon::arrowOffset(VUKTooltipBalloon::TopMiddle, 160), 60);
    EXPECT_EQ(VUKTooltipBalloon::arrowOffset(VUKTooltipBalloon::BottomEnd, 160), 110);
    // Whole-number halving of an odd length.
    EXPECT_EQ(VUKTooltipBalloon::arrowOffset(VUKTooltipBalloon::LeftMiddle, 161), 60);

    const QPainterPath top = VUKTooltipBalloon::backgroundPathForFrameRect(QRectF(0, 0, 200, 120), 2);
    // The arrow's tip is 20 above the balloon's top edge, at 20 + 60 + 20.
    EXPECT_EQ(top.boundingRect(), QRectF(20, 0, 160, 100));
    EXPECT_TRUE(top.contains(QPointF(100, 5)));
    // At the same height as the point above but beside the arrow, so it is outside the balloon,
    // whose body starts at y 20.
    EXPECT_FALSE(top.contains(QPointF(40, 5)));
}

// The frame is first cut to whole numbers, which leaves a body of 20, 20, 160, 110. An arrow adds
// 20 on its own side: at the top y goes to 0 and the height to 130, at the right only the width
// grows, to 180.
TEST(VUKTooltipBalloon, EachSideCarriesItsArrowAndOtherTypesNone)
{
    const QRectF frame(0.7, 0.2, 200.9, 150.6); // cut to 0, 0, 200, 150
    struct Case {
        const char *fault;
        std::int32_t type;
        QRectF bounds;
    };
    const QList<Case> cases = {
        {"no arrow", 0, QRectF(20, 20, 160, 110)},
        {"top", 1, QRectF(20, 0, 160, 130)},
        {"right", 6, QRectF(20, 20, 180, 110)},
        {"bottom", 8, QRectF(20, 20, 160, 130)},
        {"left", 10, QRectF(0, 20, 180, 110)},
        {"an unknown type draws none", 13, QRectF(20, 20, 160, 110)},
        {"a negative type draws none", -1, QRectF(20, 20, 160, 110)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(VUKTooltipBalloon::backgroundPathForFrameRect(frame, c.type).boundingRect(), c.bounds);
    }
}

// The balloon gets Escape only when it is shown, the key was pressed in its window and the widget
// with the keyboard has no use for the key itself.
TEST(VUKTooltipEscape, TheKeyboardsWidgetTakesEscapeBeforeABalloon)
{
    using T = VUKTooltipEscape::Target;
    struct Case {
        const char *fault;
        bool shown, inWindow, takes;
        T expected;
    };
    const Case cases[] = {
        {"a balloon closes on Escape anywhere in its window", true, true, false, T::Balloon},
        {"an editor with its pick list keeps Escape", true, true, true, T::Keyboard},
        {"another window keeps its Escape", true, false, false, T::Keyboard},
        {"no balloon, nothing to close", false, true, false, T::Keyboard},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKTooltipEscape::targetFor(c.shown, c.inWindow, c.takes), c.expected) << c.fault;
}

} // namespace
