#pragma once

#include "VUKArbitrationHelp.h"
#include "VUKArbitrationHelpView.h"

class VUKExternalURLOpener;
class VUKUserDefaults;

// What the arbitration modes reach outside themselves; every member may be
// left out.
struct VUKArbitrationModeServices {
    // The help view; none: VUKWebView::create().
    VUKArbitrationHelpView::WebViewFactory makeWebView;
    // Where example pages and clicked help links go; none: the desktop.
    VUKExternalURLOpener *opener = nullptr;
    // The preferences; none: the application's.
    VUKUserDefaults *defaults = nullptr;
    // The project's help pages (the online service's); none: no examples.
    VUKWikiAddress wiki;
};
