/*
 * Walks the keyboard through a label with links that stands between two buttons, and notes which
 * link Return follows at each stop. Every text is walked forwards with Tab and backwards with
 * Backtab, each time in a fresh window that must first have the keyboard. The links reached must
 * be those of the text, in order or reversed, and the walk must end on the far button.
 */
#include "VUKKeyboardWindow.h"
#include "VUKLinkLabel.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Tab and Shift+Tab each stop once on every link of the label and go on to
// the next control, both ways; Return follows the link that has the keyboard.
TEST(VUKLinkLabel, TabAndShiftTabStopOnEachLinkAndLeave)
{
    struct Case {
        const char *fault;
        const char *text;
        QStringList links; // in order
    };
    // The expected list is also the expected number of stops: the text without a link has an empty
    // one, so Tab must pass straight over that label.
    const Case cases[] = {
        {"one link: Shift+Tab never left it", "<a href=\"help:one\">Learn why</a>", {"help:one"}},
        {"two links, with text around them",
            "See <a href=\"help:first\">first</a> or <a href=\"help:second\">second</a>.",
            {"help:first", "help:second"}},
        {"no link: a stop where Return does nothing", "Plain words, no link.", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QPushButton(QStringLiteral("Before"), &window);
        auto *label = new VUKLinkLabel(QString::fromLatin1(c.text), &window);
        auto *after = new QPushButton(QStringLiteral("After"), &window);
        layout->addWidget(before);
        layout->addWidget(label);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(waitForKeyboardWindow(&window));
        QSignalSpy followed(label, &QLabel::linkActivated);

        // Presses the key until the far widget has focus and returns the links followed on the
        // way. For the two-link text from Before: Tab, Return gives help:first; Tab, Return gives
        // help:second; the third Tab reaches After.
        const auto walk = [&](QWidget *from, Qt::Key key, QWidget *to) {
            from->setFocus(Qt::OtherFocusReason);
            QStringList reached;
            // Two links need three presses, so six leave room to spare and still end the loop when
            // the label never lets the focus go.
            for (int n = 0; n < 6 && !to->hasFocus(); ++n) {
                QTest::keyClick(QApplication::focusWidget(), key);
                if (!label->hasFocus())
                    continue;
                // Cleared at each stop, so that the first recorded signal belongs to this Return
                // and not to the link before.
                followed.clear();
                QTest::keyClick(label, Qt::Key_Return);
                // A stop where Return follows nothing leaves a visible entry, which makes the
                // comparison fail even for the text whose list is empty.
                reached.append(followed.isEmpty() ? QStringLiteral("<no link>") : followed.first().first().toString());
            }
            EXPECT_TRUE(to->hasFocus()) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " did not leave the label";
            return reached;
        };
        EXPECT_EQ(walk(before, Qt::Key_Tab, after).join(' ').toStdString(), c.links.join(' ').toStdString());
        QStringList backwards = c.links;
        // Only the copy is reversed; the case table is const and keeps reading order.
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(walk(after, Qt::Key_Backtab, before).join(' ').toStdString(), backwards.join(' ').toStdString());
    }
}

} // namespace
