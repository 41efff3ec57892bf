#pragma once

#include <functional>
#include <memory>

class VUKDictionaryKeyProvider;
class VUKExternalURLOpener;
class VUKImageViewer;
class VUKOnlineServiceLinks;
class VUKPrompts;
class VUKUserDefaults;
class VUKWebView;

// What every keying mode (enter data, set form types, arbitrate) reaches
// outside itself. The program fills each with its real part; tests with their
// own. Each part is lent and outlives the mode; the preferences and the
// browser are required, the others may be left out.
struct VUKKeyingModeServices {
    // The preferences; required.
    VUKUserDefaults *defaults = nullptr;
    // The help views; none: VUKWebView::create().
    std::function<std::unique_ptr<VUKWebView>()> makeWebView;
    // Where clicked help links and example pages go; required.
    VUKExternalURLOpener *opener = nullptr;
    // The online help and the signed-in user's name; none: the help beeps.
    VUKOnlineServiceLinks *links = nullptr;
    // The key of the shipped (encrypted) dictionaries; none: they are read as they are.
    const VUKDictionaryKeyProvider *keyProvider = nullptr;
    // The separate window of the set's pages; none: the page pop-up opens nothing.
    VUKImageViewer *imageViewer = nullptr;
    // The questions and notices: the program's prompts; required.
    VUKPrompts *prompts = nullptr;
};
