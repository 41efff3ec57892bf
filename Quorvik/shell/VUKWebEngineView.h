#pragma once

#include "VUKWebView.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

// VUKWebView on Qt WebEngine: an off-the-record profile of its own (its
// cookies and cache live in memory and go with the view),
// JavaScript off unless turned on, local pages unable to reach remote
// addresses by script, pages with an untrusted certificate refused, and
// each navigation (including new windows, whose address is handed to the
// handler instead of opening a window) asked of the navigation handler.
class VUKWebEngineView : public VUKWebView {
public:
    VUKWebEngineView();
    ~VUKWebEngineView() override;

    QWidget *widget() override;
    void setDefaultFont(const QString &family, int size) override;
    void load(const QUrl &url) override;
    QUrl url() const override;
    void setNavigationHandler(NavigationHandler handler) override;
    void setLoadFinishedHandler(std::function<void(bool ok)> handler) override;
    void measureContents(int maxWidth, std::function<void(const QSizeF &size)> answer) override;
    void setContentsSizeChangedHandler(std::function<void()> handler) override;
    void setJavaScriptEnabled(bool enabled) override;
    void setLocalFileAccess(bool allowed) override;
    void stop() override;
    void deleteCookies(const std::function<bool(const QString &domain)> &which) override;

    QWebEngineView *engineView() const { return m_view; }

private:
    class Page;

    QPointer<QWebEngineView> m_view;
    QWebEngineProfile *m_profile = nullptr;
    Page *m_page = nullptr;
    NavigationHandler m_handler;
    std::function<void(bool)> m_loadFinished;
    std::function<void()> m_contentsSizeChanged;
};
