#pragma once

#include "VUKWebLinkPolicy.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// What the sign-in form's web view does with each navigation, decided from
// the navigation alone: the form's pages load in place; the redirect to the
// service's redirect address is caught and never loaded (it carries the
// authorization code); clicked links and new windows go to the desktop's
// browser. Everything here is pure, so that the form's rules are tested
// without a web engine.
class VUKSignInNavigation {
public:
    enum class Action {
        Allow, // load in place
        OpenExternally, // hand `url` to the desktop's browser (which accepts http, https and mailto only)
        Intercept, // the redirect with a code: close the form and exchange `code`
        Restart, // the redirect without a usable code: delete the form's cookies and load the form again
        Refuse, // neither load nor open
    };

    struct Decision {
        Action action = Action::Refuse;
        QString code; // for Intercept
        QUrl url; // for OpenExternally
    };

    struct Form {
        QUrl authorizationURL; // the form's address; empty once the form is gone
        QUrl redirectURL; // where the service sends the code
        QString state; // the state sent for this form; empty: not checked
    };

    // The query's items as Python's urllib.parse.parse_qsl reads them: the
    // raw query split at "&", each piece at its first "="; pieces without
    // "=" or with an empty value left out; "+" read as a space and then each
    // name and value percent-decoded as UTF-8. Splitting before decoding
    // keeps an encoded "&" or "=" inside a value.
    static QList<QPair<QString, QString>> queryItems(const QUrl &url);
    // The value of the first item named `name`; none when there is none.
    static std::optional<QString> queryItemValue(const QUrl &url, const QString &name);

    // The redirect address named by the form's own address ("redirect_uri"); empty for none.
    static QUrl redirectURLFromURL(const QUrl &authorizationURL);
    // The redirect address when the form names none: the service's admin host, "/api/branvel-login".
    static QUrl defaultRedirectURL();

    // Whether `url` goes to the redirect address: the same scheme, host and
    // port, and a path equal to the redirect's or inside it (the redirect's
    // path followed by "/"). A text prefix is not enough: "https://h" must
    // not take "https://h.example/".
    static bool matchesRedirect(const QUrl &url, const QUrl &redirect);

    // Whether a cookie of `cookieDomain` (with or without its leading ".")
    // is sent to `host`: the same name, or `host` inside the domain when the
    // host is a name rather than an address.
    static bool cookieDomainMatches(const QString &cookieDomain, const QString &host);

    static Decision decide(const QUrl &url, VUKWebLinkPolicy::Navigation navigation, const Form &form);
};
