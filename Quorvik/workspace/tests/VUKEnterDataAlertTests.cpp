// The keying workspace's questions, named by strings-table keys, as the
// program's prompts show them.
#include "VUKEnterDataAlert.h"

#include "VUKBundle.h"

#include <gtest/gtest.h>

TEST(VUKEnterDataAlert, KeysBecomeTheAlertThePromptsShow)
{
    struct Case {
        const char *fault;
        // Given in the order title key, message key, argument for the message, default button key,
        // alternate button key, and whether a suppression box is offered.
        VUKEnterDataAlert keys;
        VUKPrompts::Icon icon;
        QString text;
        QString informativeText;
        QString defaultButton;
        // Without a value there is no second button at all, which is not the same as a button with
        // an empty text.
        std::optional<QString> alternateButton;
    };
    // The alternate button decides the icon: with a key for it the alert is a question, without
    // one a warning. The third row has its suppression box on and is still a warning, so that flag
    // has no say in it.
    const Case cases[] = {
        {"a notice that only tells is a warning with one button",
            {QStringLiteral("Warning"), QStringLiteral("ReviewAllFieldsMsg"), QString(), QStringLiteral("OKButton"),
                QString(), false},
            VUKPrompts::Icon::Warning, QStringLiteral("Warning"),
            QStringLiteral("Please review every field of this image before you go on."), QStringLiteral("OK"),
            std::nullopt},
        {"a choice is a question with the alternate button",
            {QStringLiteral("Submit_Title"), QStringLiteral("ReviewAllFieldsMsg"), QString(),
                QStringLiteral("ContinueButton"), QStringLiteral("CancelButton"), true},
            VUKPrompts::Icon::Question, QStringLiteral("This was the last image of the set."),
            QStringLiteral("Please review every field of this image before you go on."), QStringLiteral("Continue"),
            QStringLiteral("Cancel")},
        {"the argument fills the message's place",
            {QStringLiteral("Warning"), QStringLiteral("Warning_NoAdditionalData"), QStringLiteral("Census"),
                QStringLiteral("OKButton"), QString(), true},
            VUKPrompts::Icon::Warning, QStringLiteral("Warning"),
            QStringLiteral("“Census” has nothing to key; the next image is shown."), QStringLiteral("OK"),
            std::nullopt},
        {"a key missing from the table shows as nothing",
            {QStringLiteral("NoSuchTitleKey"), QStringLiteral("NoSuchMessageKey"), QString(),
                QStringLiteral("OKButton"), QString(), false},
            VUKPrompts::Icon::Warning, QString(), QString(), QStringLiteral("OK"), std::nullopt},
    };
    for (const Case &c : cases) {
        // prompt() only fills in the description of an alert; no box opens, so the test needs no
        // window.
        const VUKPrompts::Alert alert = c.keys.prompt();
        // The object name is the message's key rather than its text, so it identifies the alert
        // even in the last row, where the table has no text for the key.
        EXPECT_EQ(alert.objectName, c.keys.messageKey) << c.fault;
        EXPECT_EQ(alert.icon, c.icon) << c.fault;
        // The window title is the program's name in every row; the title the keys ask for appears
        // as the alert's main text.
        EXPECT_EQ(alert.windowTitle, VUKBundle::mainBundle().bundleName()) << c.fault;
        EXPECT_EQ(alert.text, c.text) << c.fault;
        EXPECT_EQ(alert.informativeText, c.informativeText) << c.fault;
        EXPECT_EQ(alert.defaultButton, c.defaultButton) << c.fault;
        EXPECT_EQ(alert.alternateButton, c.alternateButton) << c.fault;
        EXPECT_EQ(alert.suppressionBox, c.keys.suppressionBox) << c.fault;
    }
}
