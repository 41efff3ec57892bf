#pragma once

#include "VUKWebLinkPolicy.h"

#include <QSizeF>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;
class VUKExternalURLOpener;

// A view of web pages as the application's windows need it: page scripts
// do not run unless a window turns them on (only the sign-in form, whose
// identity provider needs them), pages get the fonts they are given,
// certificate errors are never overridden, and every navigation (the
// page's own load, a clicked link, a new window, a redirect or refresh) is
// put to the navigation handler, which answers whether it happens in place.
// create() gives the Qt WebEngine view (off the record: no cookies or cache
// on disk); tests give windows another implementation.
class VUKWebView {
public:
    using NavigationHandler = std::function<bool(const QUrl &url, VUKWebLinkPolicy::Navigation navigation)>;

    static std::unique_ptr<VUKWebView> create();
    // A navigation handler's answer under `policy`: true to load in place;
    // addresses that may leave go to `opener`; a beep when an address the
    // user asked for cannot be opened or is refused.
    static bool followLinkPolicy(const VUKWebLinkPolicy &policy, VUKExternalURLOpener &opener, const QUrl &url,
        VUKWebLinkPolicy::Navigation navigation);

    virtual ~VUKWebView();

    // The widget to lay out; owned by the view until given a parent.
    virtual QWidget *widget() = 0;
    // The standard font family and the default, fixed, minimum and minimum logical font sizes.
    virtual void setDefaultFont(const QString &family, int size) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual void setNavigationHandler(NavigationHandler handler) = 0;
    virtual void setLoadFinishedHandler(std::function<void(bool ok)> handler) = 0;
    // Measures the shown document as it lays out on its own, no wider than
    // `maxWidth`: the width of its widest line (up to that) and its height at
    // that width, so that a window can be given the document's own size,
    // smaller or larger than the view; answers later; a view that cannot
    // tell never answers.
    virtual void measureContents(int maxWidth, std::function<void(const QSizeF &size)> answer)
    {
        Q_UNUSED(maxWidth)
        Q_UNUSED(answer)
    }
    // Tells when the shown document's laid-out size changes (as the engine
    // lays it out, and as the view is resized). A page can lay out anew after
    // its load was reported finished, and the engine may never report the end
    // of a load asked for while another was still under way: a window sized
    // to its page measures it again then.
    virtual void setContentsSizeChangedHandler(std::function<void()> handler) { Q_UNUSED(handler) }
    // Page scripts run only when turned on; off by default.
    virtual void setJavaScriptEnabled(bool enabled) { Q_UNUSED(enabled) }
    // Whether a page loaded from a file may load other local files -- its own
    // pictures and style sheets as much as any file the user can read; on by
    // default. Off for views of pages whose HTML comes from outside and needs
    // nothing local.
    virtual void setLocalFileAccess(bool allowed) { Q_UNUSED(allowed) }
    // Stops the page's loading.
    virtual void stop() { }
    // Deletes the cookies of this view's own store whose domain `which` picks.
    virtual void deleteCookies(const std::function<bool(const QString &domain)> &which) { Q_UNUSED(which) }
};
