#include "VUKWebEngineView.h"

#include "VUKExternalURLOpener.h"

#include <QApplication>
#include <QFontDatabase>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

class VUKWebEngineView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, VUKWebEngineView &owner) : QWebEnginePage(profile), m_owner(owner) { }

    // The cookies the profile's store holds, as it reports them.
    QList<QNetworkCookie> cookies;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(isMainFrame)
        const auto navigation = type == NavigationTypeLinkClicked ? VUKWebLinkPolicy::Navigation::LinkClicked
                                                                  : VUKWebLinkPolicy::Navigation::Other;
        return m_owner.m_handler && m_owner.m_handler(url, navigation);
    }

private:
    VUKWebEngineView &m_owner;
};

std::unique_ptr<VUKWebView> VUKWebView::create()
{
    return std::make_unique<VUKWebEngineView>();
}

VUKWebView::~VUKWebView() = default;

bool VUKWebView::followLinkPolicy(const VUKWebLinkPolicy &policy, VUKExternalURLOpener &opener, const QUrl &url,
    VUKWebLinkPolicy::Navigation navigation)
{
    switch (policy.decide(url, navigation)) {
    case VUKWebLinkPolicy::Action::LoadInPlace: return true;
    case VUKWebLinkPolicy::Action::OpenExternally:
        if (!opener.openURL(url))
            QApplication::beep();
        return false;
    case VUKWebLinkPolicy::Action::Refuse:
        if (navigation != VUKWebLinkPolicy::Navigation::Other)
            QApplication::beep();
        return false;
    }
    return false;
}

VUKWebEngineView::VUKWebEngineView()
{
    m_profile = new QWebEngineProfile; // no storage name: off the record
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_page = new Page(m_profile, *this);
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // Pages that name no font of their own, or only a generic family (the
    // service's texts ask for a serif), read in the windows' font: one font
    // family across the program.
    const QString family = QApplication::font().family();
    for (auto generic :
        {QWebEngineSettings::StandardFont, QWebEngineSettings::SansSerifFont, QWebEngineSettings::SerifFont})
        settings->setFontFamily(generic, family);
    QObject::connect(m_page, &QWebEnginePage::newWindowRequested, m_page, [this](QWebEngineNewWindowRequest &request) {
        // No window opens: the handler decides, and a page allowed in place replaces this one.
        const QUrl url = request.requestedUrl();
        if (m_handler && m_handler(url, VUKWebLinkPolicy::Navigation::NewWindow))
            m_page->load(url);
    });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_page, [this](bool ok) {
        if (m_loadFinished)
            m_loadFinished(ok);
    });
    QObject::connect(m_page, &QWebEnginePage::contentsSizeChanged, m_page, [this] {
        if (m_contentsSizeChanged)
            m_contentsSizeChanged();
    });
    QWebEngineCookieStore *store = m_profile->cookieStore();
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, m_page, [this](const QNetworkCookie &cookie) {
        m_page->cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
        m_page->cookies.append(cookie);
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, m_page, [this](const QNetworkCookie &cookie) {
        m_page->cookies.removeIf([&](const QNetworkCookie &known) { return known.hasSameIdentifier(cookie); });
    });
    m_view = new QWebEngineView;
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
}

VUKWebEngineView::~VUKWebEngineView()
{
    // The page goes before its profile, and the view before its page.
    delete m_view.data();
    delete m_page;
    delete m_profile;
}

QWidget *VUKWebEngineView::widget()
{
    return m_view;
}

void VUKWebEngineView::setDefaultFont(const QString &family, int size)
{
    QWebEngineSettings *settings = m_page->settings();
    // A family this desktop lacks (the programme's pages name a Mac font)
    // would fall back to a serif: the windows' font stands in for it.
    const bool known = !family.isEmpty() && QFontDatabase::hasFamily(family);
    settings->setFontFamily(QWebEngineSettings::StandardFont, known ? family : QApplication::font().family());
    settings->setFontSize(QWebEngineSettings::DefaultFontSize, size);
    settings->setFontSize(QWebEngineSettings::DefaultFixedFontSize, size);
    settings->setFontSize(QWebEngineSettings::MinimumFontSize, size);
    settings->setFontSize(QWebEngineSettings::MinimumLogicalFontSize, size);
}

void VUKWebEngineView::load(const QUrl &url)
{
    m_page->load(url);
}

QUrl VUKWebEngineView::url() const
{
    return m_page->url();
}

void VUKWebEngineView::setNavigationHandler(NavigationHandler handler)
{
    m_handler = std::move(handler);
}

void VUKWebEngineView::setLoadFinishedHandler(std::function<void(bool ok)> handler)
{
    m_loadFinished = std::move(handler);
}

void VUKWebEngineView::setContentsSizeChangedHandler(std::function<void()> handler)
{
    m_contentsSizeChanged = std::move(handler);
}

void VUKWebEngineView::measureContents(int maxWidth, std::function<void(const QSizeF &size)> answer)
{
    // The document laid out on its own: as wide as its widest line (the root
    // made "max-content" wide), up to `maxWidth`, then as high as its content
    // reaches at that width with the body's bottom margin (a page without a
    // document type declaration stretches its body to the view, so the
    // body's own height says nothing); the root's own style is put back
    // after. The script runs in the application's world, which the page's
    // own scripts (off) cannot reach.
    static const QString script
        = QStringLiteral("(function (maxWidth) {"
                         "  var root = document.documentElement;"
                         "  var style = root.getAttribute('style');"
                         "  root.style.width = 'max-content';"
                         "  var width = Math.min(Math.ceil(root.getBoundingClientRect().width), maxWidth);"
                         "  root.style.width = width + 'px';"
                         "  var height = Math.ceil(root.getBoundingClientRect().height);"
                         "  var body = document.body;"
                         "  if (body) {"
                         "    var content = document.createRange();"
                         "    content.selectNodeContents(body);"
                         "    var margin = parseFloat(getComputedStyle(body).marginBottom) || 0;"
                         "    height = Math.ceil(content.getBoundingClientRect().bottom + window.scrollY + margin);"
                         "  }"
                         "  if (style === null) root.removeAttribute('style'); else root.setAttribute('style', style);"
                         "  return [width, height];"
                         "})(%1)");
    m_page->runJavaScript(script.arg(std::max(maxWidth, 1)), QWebEngineScript::ApplicationWorld,
        [answer = std::move(answer)](const QVariant &result) {
            const QVariantList extent = result.toList();
            answer(extent.size() == 2 ? QSizeF(extent.at(0).toDouble(), extent.at(1).toDouble()) : QSizeF());
        });
}

void VUKWebEngineView::setJavaScriptEnabled(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void VUKWebEngineView::setLocalFileAccess(bool allowed)
{
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, allowed);
}

void VUKWebEngineView::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void VUKWebEngineView::deleteCookies(const std::function<bool(const QString &domain)> &which)
{
    QWebEngineCookieStore *store = m_profile->cookieStore();
    const QList<QNetworkCookie> known = m_page->cookies;
    for (const QNetworkCookie &cookie : known) {
        if (which(cookie.domain()))
            store->deleteCookie(cookie);
    }
}
