#pragma once

#include <QString>
#include <QUrl>

// Where a web view showing local pages lets a navigation go. Pages load in
// place only from files inside one folder (the page's own, resolving links in
// the path); a link the user clicks, or a new window the user asks for,
// opens in the desktop's browser or mail program when it is an http, https or
// mailto address; everything else (redirects, refreshes and scripts sending
// the view elsewhere, other schemes) is refused.
class VUKWebLinkPolicy {
public:
    enum class Navigation { LinkClicked, NewWindow, Other };
    enum class Action { LoadInPlace, OpenExternally, Refuse };

    explicit VUKWebLinkPolicy(const QString &allowedFolder = QString());

    QString allowedFolder() const { return m_allowedFolder; }

    Action decide(const QUrl &url, Navigation navigation) const;
    // A file: address of an entry strictly inside the allowed folder.
    bool isInsideAllowedFolder(const QUrl &url) const;

private:
    QString m_allowedFolder;
};
