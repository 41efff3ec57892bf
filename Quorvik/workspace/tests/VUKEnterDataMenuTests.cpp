/*
 * Checks the rules that decide which enter-data menu commands the mode serves, when each is
 * enabled and which title the next command bears. The rules are plain functions of a command name
 * and a Situation, so the tests fill in such values directly and need no window or controller. A
 * name must first be one the mode handles; whether it is enabled then depends on the picker, the
 * section, the page and the viewer.
 */
#include "VUKEnterDataMenu.h"

#include <gtest/gtest.h>

using namespace VUKEnterDataMenu;

namespace {

// One situation with the answers expected for it: whether previous, next and the form-type command
// are enabled, and the strings-table key of the next command's title.
struct MenuCase {
    const char *name;
    Situation situation;
    bool previous;
    bool next;
    bool chooseType;
    const char *nextTitleKey;
};

} // namespace

TEST(EnterDataMenuTest, ItemsFollowThePickerAndTheSections)
{
    // The inner braces fill Situation by position: picker open, form-type button enabled, last
    // section shown. Members after these keep their defaults, so a new one put in front would
    // silently change what the rows mean.
    const MenuCase cases[] = {
        {"picker closed, last section", {false, true, true}, true, true, true, "NextImageMenuItem"},
        {"a later section exists", {false, true, false}, true, true, true, "NextSectionMenuItem"},
        {"picker open blocks moving between documents", {true, false, true}, false, false, false, "NextImageMenuItem"},
        {"picker open, form-type button still enabled", {true, true, false}, false, false, true, "NextSectionMenuItem"},
        {"form-type button disabled, picker closed", {false, false, true}, true, true, false, "NextImageMenuItem"},
    };
    for (const MenuCase &c : cases) {
        EXPECT_EQ(isMenuItemEnabled(NavigatePrevious, c.situation), c.previous) << c.name;
        EXPECT_EQ(isMenuItemEnabled(NavigateNext, c.situation), c.next) << c.name;
        EXPECT_EQ(isMenuItemEnabled(ShowChooseBatchType, c.situation), c.chooseType) << c.name;
        EXPECT_EQ(titleKey(NavigateNext, c.situation), QString::fromLatin1(c.nextTitleKey)) << c.name;
        // An empty key means the command has no title of its own that changes with the situation.
        EXPECT_TRUE(titleKey(NavigatePrevious, c.situation).isEmpty()) << c.name;
    }
}

TEST(EnterDataMenuTest, TheModeServesOnlyItsOwnCommands)
{
    // Command names end in a colon, which belongs to the name, as the last check shows.
    EXPECT_TRUE(handles(QStringLiteral("navigateNext:")));
    EXPECT_TRUE(handles(QStringLiteral("showChooseBatchType:")));
    EXPECT_TRUE(handles(QStringLiteral("cut:"))) << "the current section's command";
    EXPECT_TRUE(handles(QStringLiteral("navigateToNextRow:")));
    EXPECT_TRUE(handles(QStringLiteral("zoomToFit:")));
    EXPECT_TRUE(handles(QStringLiteral("showImageViewer:")));
    EXPECT_TRUE(handles(QStringLiteral("focusNextPane:")));
    EXPECT_TRUE(handles(QStringLiteral("focusPreviousPane:")));
    EXPECT_FALSE(handles(QStringLiteral("showHandwritingSample:"))) << "the window's own command";
    EXPECT_FALSE(handles(QStringLiteral("selectNextDocument:"))) << "the window's own command";
    EXPECT_FALSE(handles(QStringLiteral("navigateNext"))) << "names are compared whole";
}

TEST(EnterDataMenuTest, SectionCommandsNeedAShownSectionAndZoomAPage)
{
    // A default Situation has no section and no page shown, so each test switches on only what it
    // is about.
    Situation noSection;
    noSection.pageShown = true;
    EXPECT_FALSE(isMenuItemEnabled(QStringLiteral("acceptField:"), noSection)) << "no section is shown";
    EXPECT_TRUE(isMenuItemEnabled(ZoomIn, noSection));
    Situation noPage;
    EXPECT_FALSE(isMenuItemEnabled(ZoomToActualSize, noPage)) << "nothing to zoom";
    EXPECT_TRUE(titleKey(QStringLiteral("cut:"), noPage).isEmpty());
}

TEST(EnterDataMenuTest, TheImageViewerNeedsAPageAndTheViewerThePanesNothing)
{
    const struct {
        const char *fault;
        bool pageShown;
        bool viewer;
        bool pickerOpen;
        bool showViewer;
    } rows[] = {
        {"a page and the viewer", true, true, false, true},
        {"no page to show", false, true, false, false},
        {"no viewer to show it in", true, false, false, false},
        {"the picker open", true, true, true, true},
    };
    for (const auto &row : rows) {
        // A new Situation for each row. Moving between panes must stay possible in every one of
        // them, even with the picker open or no page shown.
        Situation situation;
        situation.pageShown = row.pageShown;
        situation.imageViewer = row.viewer;
        situation.pickerOpen = row.pickerOpen;
        EXPECT_EQ(isMenuItemEnabled(ShowImageViewer, situation), row.showViewer) << row.fault;
        EXPECT_TRUE(isMenuItemEnabled(FocusNextPane, situation)) << row.fault << ": the keyboard stays free";
        EXPECT_TRUE(isMenuItemEnabled(FocusPreviousPane, situation)) << row.fault << ": the keyboard stays free";
    }
}
