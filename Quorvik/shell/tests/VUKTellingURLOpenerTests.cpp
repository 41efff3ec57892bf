/*
 * Runs addresses through an opener that wraps a desktop opener and a set of prompts, both replaced
 * by fakes that record what reaches them. An address the desktop fails to open must lead to one
 * notice naming it, while an opened or a refused address leads to none.
 */
#include "VUKTellingURLOpener.h"

#include "VUKBundle.h"
#include "fakes/VUKAnsweringPrompts.h"
#include "fakes/VUKRecordingURLOpener.h"

#include <gtest/gtest.h>

TEST(VUKTellingURLOpenerTest, AnAddressTheDesktopCouldNotOpenIsToldWithTheAddressToCopy)
{
    struct Case {
        // Describes what a user would meet if the case failed; it is printed with the failed
        // check.
        const char *fault;
        QUrl address;
        // What the fake desktop answers, as opposed to the result expected from the opener under
        // test.
        bool desktopOpens;
        bool opened;
        QString named; // what the notice names; empty: no notice
    };
    // The query holds an "&", so the notice must carry the address unchanged: an escaped "&amp;"
    // would fail the contains check below.
    const QString page = QStringLiteral("https://www.quorvik.org/help?topic=keys&lang=en");
    // In the file: case the desktop would agree to open, so the expected false can come only from
    // the opener's own refusal.
    const Case cases[] = {
        {"a help link without a browser fails silently", QUrl(page), false, false, page},
        {"a mail address without a mail program fails silently", QUrl(QStringLiteral("mailto:help@quorvik.org")), false,
            false, QStringLiteral("mailto:help@quorvik.org")},
        {"an opened link is told as a failure", QUrl(page), true, true, QString()},
        {"a refused address reaches the desktop or is offered for copying", QUrl(QStringLiteral("file:///etc/passwd")),
            true, false, QString()},
    };
    for (const Case &c : cases) {
        VUKRecordingURLOpener desktop;
        desktop.opens = c.desktopOpens;
        VUKAnsweringPrompts prompts;
        VUKTellingURLOpener opener(desktop, prompts);
        EXPECT_EQ(opener.openURL(c.address), c.opened) << c.fault;
        // Checks both directions: an address that passes the filter must reach the desktop, and
        // one that does not must stay away from it.
        EXPECT_EQ(desktop.opened.contains(c.address), VUKExternalURLOpener::isOpenableExternally(c.address)) << c.fault;
        if (c.named.isEmpty()) {
            EXPECT_TRUE(prompts.asked.isEmpty()) << c.fault;
            continue;
        }
        // Stops here when there is no notice, since first() needs a list that is not empty.
        ASSERT_EQ(prompts.asked.size(), 1) << c.fault;
        const VUKPrompts::Alert &alert = prompts.asked.first();
        EXPECT_EQ(alert.text, VUKBundle::text(QStringLiteral("LinkNotOpened"))) << c.fault;
        EXPECT_TRUE(alert.informativeText.contains(c.named)) << c.fault << ": " << alert.informativeText.toStdString();
        EXPECT_TRUE(alert.selectableText) << "the address cannot be copied: " << c.fault;
        EXPECT_FALSE(alert.alternateButton.has_value()) << c.fault;
    }
}

// The notice shows a local file as a plain path, without the scheme that the URL itself carries.
TEST(VUKTellingURLOpenerTest, ALocalDocumentIsNamedByItsPath)
{
    const VUKPrompts::Alert alert
        = VUKTellingURLOpener::alertFor(QUrl::fromLocalFile(QStringLiteral("/opt/quorvik/Acknowledgements.html")));
    EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("/opt/quorvik/Acknowledgements.html")))
        << alert.informativeText.toStdString();
    EXPECT_FALSE(alert.informativeText.contains(QStringLiteral("file:")));
}
