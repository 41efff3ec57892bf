/*
 * Takes a fresh VUKMainWindowFrame through one life of the main window per table row: started()
 * with what was restored, showing() once for each show, and storesOnClose() asked before the shows
 * and after them. The rows tie storing to having been shown, and maximizing to the first show,
 * unless a restored frame was left at its normal size.
 */
#include "VUKMainWindowFrame.h"

#include <gtest/gtest.h>

namespace {

// One run of the main window: how it starts, whether it shows, and what its closing writes.
struct WindowRun {
    const char *fault; // what goes wrong when the row fails
    bool restored;
    bool maximized;
    int shows; // how often the window is shown before it closes
    bool maximizesAtFirstShow;
    bool storesOnClose;
};

const WindowRun kRuns[] = {
    {"a cancelled sign-in writes the never-shown window's normal frame over the maximized one", true, true, 0, false,
        false},
    {"a sign-in failed at the first start writes the made-up frame as if the user had left it", false, false, 0, false,
        false},
    {"a frame left at its normal size comes back maximized", true, false, 1, false, true},
    {"a frame left maximized comes back at its normal size", true, true, 1, true, true},
    {"the first start does not fill the work area", false, false, 1, true, true},
    {"a window shown again after a sign-out is maximized again over the user's choice", true, true, 2, true, true},
    {"a shown window's frame is not kept", true, false, 2, false, true},
};

} // namespace

TEST(VUKMainWindowFrameTest, ClosingWritesOnlyAFrameTheUserSaw)
{
    for (const WindowRun &run : kRuns) {
        VUKMainWindowFrame frame;
        frame.started(run.restored, run.maximized);
        // Holds for each row, restored or not, since nothing has been shown yet; a row with 0
        // shows must give the same answer again at the end.
        EXPECT_FALSE(frame.storesOnClose()) << run.fault;
        bool maximizedAtFirst = false;
        for (int show = 0; show < run.shows; ++show) {
            const bool maximize = frame.showing();
            if (show == 0) {
                maximizedAtFirst = maximize;
            } else {
                EXPECT_FALSE(maximize) << run.fault;
            }
        }
        // Without a show, maximizedAtFirst keeps its initial false, which says nothing about the
        // frame, so it is not compared.
        if (run.shows > 0) {
            EXPECT_EQ(maximizedAtFirst, run.maximizesAtFirstShow) << run.fault;
        }
        EXPECT_EQ(frame.storesOnClose(), run.storesOnClose) << run.fault;
    }
}
