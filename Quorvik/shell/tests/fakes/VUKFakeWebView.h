#pragma once

#include "VUKWebView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// A web view for tests that loads nothing: it records what it is asked to
// load and lets the test make navigations as a page would (navigate()),
// answering with the window's navigation handler.
class VUKFakeWebView : public VUKWebView {
public:
    VUKFakeWebView() : m_widget(new QWidget) { }
    ~VUKFakeWebView() override { delete m_widget.data(); }

    QWidget *widget() override { return m_widget; }
    void setDefaultFont(const QString &family, int size) override
    {
        fontFamily = family;
        fontSize = size;
    }
    void load(const QUrl &url) override
    {
        loads.append(url);
        m_url = url;
        if (reportsLoadEnds)
            finishLoad(!failsLoads);
    }
    // Ends a load as the page would: `ok` false as for a service that cannot be reached.
    void finishLoad(bool ok)
    {
        if (m_loadFinished)
            m_loadFinished(ok);
    }
    QUrl url() const override { return m_url; }
    void setNavigationHandler(NavigationHandler handler) override { m_handler = std::move(handler); }
    void setLoadFinishedHandler(std::function<void(bool ok)> handler) override { m_loadFinished = std::move(handler); }
    void measureContents(int maxWidth, std::function<void(const QSizeF &size)> answer) override
    {
        measuredWidth = maxWidth;
        m_measure = std::move(answer);
    }
    void setContentsSizeChangedHandler(std::function<void()> handler) override
    {
        m_contentsSizeChanged = std::move(handler);
    }
    // The shown page is laid out anew, as the engine tells when the page's size changes.
    void layOut()
    {
        if (m_contentsSizeChanged)
            m_contentsSizeChanged();
    }
    // Answers the pending measurement with `size`, as a page's layout would; false when none is pending.
    bool answerMeasurement(const QSizeF &size)
    {
        auto answer = std::exchange(m_measure, nullptr);
        if (answer)
            answer(size);
        return bool(answer);
    }

    void setJavaScriptEnabled(bool enabled) override { javaScriptEnabled = enabled; }
    void setLocalFileAccess(bool allowed) override { localFileAccess = allowed; }
    void stop() override { ++stops; }
    void deleteCookies(const std::function<bool(const QString &domain)> &which) override
    {
        cookieDomains.removeIf([&](const QString &domain) { return which(domain); });
    }

    // A navigation the page starts: true when the window let it happen in place (the view then shows it).
    bool navigate(const QUrl &url, VUKWebLinkPolicy::Navigation navigation)
    {
        const bool inPlace = m_handler && m_handler(url, navigation);
        if (inPlace)
            m_url = url;
        return inPlace;
    }

    QList<QUrl> loads;
    // The widest the last measurement was to lay the document out.
    int measuredWidth = 0;
    // Loads end as failed (a service that cannot be reached).
    bool failsLoads = false;
    // Loads end unreported, as the engine leaves the end of a load asked for
    // while another was still under way.
    bool reportsLoadEnds = true;
    bool javaScriptEnabled = false;
    bool localFileAccess = true;
    int stops = 0;
    // The domains of the cookies the view holds; deleteCookies() removes from it.
    QStringList cookieDomains;
    QString fontFamily;
    int fontSize = 0;

private:
    QPointer<QWidget> m_widget;
    QUrl m_url;
    NavigationHandler m_handler;
    std::function<void(bool)> m_loadFinished;
    std::function<void(const QSizeF &)> m_measure;
    std::function<void()> m_contentsSizeChanged;
};
