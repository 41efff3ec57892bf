/*
 * Checks the rules by which the sign-in view reads addresses and decides what to do with each
 * navigation. Query reading is compared with Python's own parser, and the other rules are tables
 * of cases. The decision tests build on the smaller ones: a navigation is caught by matching it
 * against the form's redirect address, and its code and state are then read from the query. No web
 * view is needed, since the functions work on plain URLs and strings.
 */
#include "VUKSignInNavigation.h"

#include "VUKOnlineTestTools.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Navigation = VUKWebLinkPolicy::Navigation;
using Action = VUKSignInNavigation::Action;

// Queries whose reading goes wrong when the query is decoded before it is
// split, or read in some other way than a form decoder reads it.
const QStringList Queries{
    "code=abc", // plain
    "code=YWJjZA%3D%3D", // a base64 code ending in an encoded "="
    "code=abc=", // a raw "=" inside the value
    "redirect_uri=https%3A%2F%2Fh.example%2Fcb%3Fa%3D1%26b%3D2&state=x", // encoded "&" and "=" inside a value
    "code=&state=s", // an empty value is left out
    "code&state=s", // a piece without "=" is left out
    "a=1&&b=2", // an empty piece
    "name+with+space=v+w%2Bx", // "+" is a space, "%2B" a plus
    "%63ode=encoded-name", // an encoded name
    "code=%E2%82%AC", // UTF-8
    "code=%zz&x=%4", // a "%" without two hex digits stays
    "=no-name", // an empty name is kept
    "code=1;state=2", // ";" separates nothing
    "error=access_denied&error_description=User+said+no", // an error redirect
};

// Python serves as the reference, so no expected values are written by hand. Both sides split
// before they decode: "code=YWJjZA%3D%3D" gives the one pair code and "YWJjZA==", and "code=abc="
// splits at its first "=" into code and "abc=".
TEST(VUKSignInNavigationTest, QueryItemsAreReadAsPythonsParseQslReadsThem)
{
    // The queries travel as command line arguments and come back as one list per argument in the
    // same order, so entry n of the answer belongs to Queries[n].
    const auto reference
        = VUKOnlineTestTools::python("import sys, json, urllib.parse\n"
                                     "print(json.dumps([urllib.parse.parse_qsl(q) for q in sys.argv[1:]]))\n",
            Queries);
    ASSERT_EQ(reference.exitCode, 0) << reference.errors.toStdString();
    const QJsonArray expected = QJsonDocument::fromJson(reference.output).array();
    // Output that is not valid JSON parses to an empty array; the size check stops the test before
    // rows are paired with nothing.
    ASSERT_EQ(expected.size(), Queries.size());
    for (qsizetype row = 0; row < Queries.size(); ++row) {
        // JSON has no tuples, so Python's pairs arrive as arrays of two. Building the same shape
        // here lets one comparison cover names, values, order and number of items.
        QJsonArray ours;
        // The query passes through QUrl before it is read, so whatever QUrl does to the text
        // counts in the comparison too.
        for (const auto &item : VUKSignInNavigation::queryItems(QUrl("https://h.example/cb?" + Queries[row])))
            ours.append(QJsonArray{item.first, item.second});
        EXPECT_EQ(ours, expected[row].toArray()) << Queries[row].toStdString();
    }
}

TEST(VUKSignInNavigationTest, TheFirstItemOfANameGivesItsValue)
{
    const QUrl url("https://h.example/cb?code=one&code=two&state=s");
    // With code=one before code=two the answer is "one"; a later duplicate cannot replace the
    // first value.
    EXPECT_EQ(VUKSignInNavigation::queryItemValue(url, "code"), QString("one"));
    EXPECT_EQ(VUKSignInNavigation::queryItemValue(url, "missing"), std::nullopt);
    // An empty value yields no item, so "code=" looks the same to a caller as a query without the
    // name.
    EXPECT_EQ(VUKSignInNavigation::queryItemValue(QUrl("https://h.example/cb?code="), "code"), std::nullopt);
}

TEST(VUKSignInNavigationTest, TheFormNamesItsRedirectAddress)
{
    // The parameter is decoded once: %3A and %2F become ":" and "/", and the result is a complete
    // address with its port 5.
    EXPECT_EQ(VUKSignInNavigation::redirectURLFromURL(
                  QUrl("http://127.0.0.1:5/oauth/"
                       "authorize?client_id=q&redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fapi%2Fbranvel-login")),
        QUrl("http://127.0.0.1:5/api/branvel-login"));
    // A missing parameter and one without "=" both give an empty URL, which callers can test with
    // isEmpty().
    EXPECT_TRUE(VUKSignInNavigation::redirectURLFromURL(QUrl("https://id.example/authorize?client_id=q")).isEmpty());
    EXPECT_TRUE(VUKSignInNavigation::redirectURLFromURL(QUrl("https://id.example/authorize?redirect_uri")).isEmpty());
}

// `url` is the address being navigated to and `redirect` the one being watched for.
struct RedirectRow {
    const char *fault;
    const char *url;
    const char *redirect;
    bool matches;
};

// A path matches when it equals the redirect's or goes on with "/" after it: "/api/login/done"
// passes, "/api/login-evil" does not. Ports are compared by their effective value, so 443 written
// out equals https without a port while 8443 differs. An empty redirect matches nothing.
TEST(VUKSignInNavigationTest, RedirectMatchingComparesSchemeHostPortAndPathBoundary)
{
    const RedirectRow rows[] = {
        {"the redirect itself", "https://h.example/api/login?code=1", "https://h.example/api/login", true},
        {"a path below the redirect's", "https://h.example/api/login/done?code=1", "https://h.example/api/login", true},
        {"a longer name is no boundary", "https://h.example/api/login-evil?code=1", "https://h.example/api/login",
            false},
        {"a host that begins with the redirect's", "https://h.example.evil.test/?code=1", "https://h.example", false},
        {"another host under a host-only redirect", "https://h.evil.test/x?code=1", "https://h", false},
        {"any path under a host-only redirect", "https://h.example/x?code=1", "https://h.example", true},
        {"another scheme", "http://h.example/api/login?code=1", "https://h.example/api/login", false},
        {"another port", "https://h.example:8443/api/login?code=1", "https://h.example/api/login", false},
        {"the scheme's own port written out", "https://h.example:443/api/login?code=1", "https://h.example/api/login",
            true},
        {"host names ignore case", "https://H.Example/api/login?code=1", "https://h.example/api/login", true},
        {"user information does not make a host", "https://h.example@evil.test/api/login?code=1",
            "https://h.example/api/login", false},
        {"no redirect address", "https://h.example/api/login?code=1", "", false},
    };
    for (const RedirectRow &row : rows) {
        EXPECT_EQ(VUKSignInNavigation::matchesRedirect(QUrl(row.url), QUrl(row.redirect)), row.matches) << row.fault;
    }
}

// `code` is what the decision must carry; it stays empty in the rows that do not intercept.
struct DecisionRow {
    const char *fault;
    Navigation navigation;
    const char *url;
    Action action;
    const char *code;
};

// The kind of navigation counts as well as the address. The redirect with a good code is
// intercepted as Navigation::Other, but the same address as a clicked link is opened outside and
// its code is not taken.
TEST(VUKSignInNavigationTest, EveryNavigationOfTheFormIsDecided)
{
    VUKSignInNavigation::Form form;
    form.authorizationURL = QUrl("https://id.example/authorize?redirect_uri=https%3A%2F%2Fsvc.example%2Fcb&state=abc");
    form.redirectURL = QUrl("https://svc.example/cb");
    // A redirect with state=old restarts the form because it differs from "abc", while a redirect
    // with no state at all is still accepted.
    form.state = "abc";
    const DecisionRow rows[] = {
        {"the form's own pages load", Navigation::Other, "https://id.example/authorize?x=1", Action::Allow, ""},
        {"a form post loads", Navigation::Other, "https://id.example/login", Action::Allow, ""},
        {"the redirect with a code", Navigation::Other, "https://svc.example/cb?code=xyz&state=abc", Action::Intercept,
            "xyz"},
        {"a code ending in an encoded =", Navigation::Other, "https://svc.example/cb?code=YWJj%3D&state=abc",
            Action::Intercept, "YWJj="},
        {"the redirect without a state", Navigation::Other, "https://svc.example/cb?code=xyz", Action::Intercept,
            "xyz"},
        {"the redirect without a code", Navigation::Other, "https://svc.example/cb?state=abc", Action::Restart, ""},
        {"an empty code", Navigation::Other, "https://svc.example/cb?code=&state=abc", Action::Restart, ""},
        {"an error redirect", Navigation::Other, "https://svc.example/cb?error=access_denied&state=abc",
            Action::Restart, ""},
        {"another attempt's state", Navigation::Other, "https://svc.example/cb?code=xyz&state=old", Action::Restart,
            ""},
        {"a look-alike host is loaded, not caught", Navigation::Other, "https://svc.example.evil.test/cb?code=xyz",
            Action::Allow, ""},
        {"a clicked link opens outside", Navigation::LinkClicked, "https://id.example/help", Action::OpenExternally,
            ""},
        {"a clicked link to the redirect is only a link", Navigation::LinkClicked,
            "https://svc.example/cb?code=xyz&state=abc", Action::OpenExternally, ""},
        {"a target=_blank link opens outside", Navigation::NewWindow, "https://id.example/terms",
            Action::OpenExternally, ""},
        {"a mail link opens outside", Navigation::LinkClicked, "mailto:help@id.example", Action::OpenExternally, ""},
        {"a clicked file: link goes nowhere", Navigation::LinkClicked, "file:///etc/passwd", Action::Refuse, ""},
        {"a new window on file: goes nowhere", Navigation::NewWindow, "file:///etc/passwd", Action::Refuse, ""},
        {"a redirect to file: goes nowhere", Navigation::Other, "file:///etc/passwd", Action::Refuse, ""},
        {"a custom scheme goes nowhere", Navigation::Other, "someapp://do-something", Action::Refuse, ""},
    };
    for (const DecisionRow &row : rows) {
        const auto decision = VUKSignInNavigation::decide(QUrl(row.url), row.navigation, form);
        EXPECT_EQ(decision.action, row.action) << row.fault;
        EXPECT_EQ(decision.code, QString(row.code)) << row.fault;
        // The decision's address matters where it is handed on to the browser, so it is compared
        // for this action only.
        if (row.action == Action::OpenExternally) {
            EXPECT_EQ(decision.url, QUrl(row.url)) << row.fault;
        }
    }
}

// The redirect address of the form stays empty here, and decide() must then watch for
// defaultRedirectURL() instead.
TEST(VUKSignInNavigationTest, WithoutARedirectAddressTheDefaultOneIsWatched)
{
    VUKSignInNavigation::Form form;
    form.authorizationURL = QUrl("https://id.example/authorize");
    const QUrl redirect = VUKSignInNavigation::defaultRedirectURL();
    EXPECT_EQ(redirect.scheme(), "https");
    EXPECT_EQ(redirect.path(), "/api/branvel-login");
    QUrl withCode = redirect;
    withCode.setQuery("code=c1");
    EXPECT_EQ(VUKSignInNavigation::decide(withCode, Navigation::Other, form).action, Action::Intercept);
    // Once the form is gone, a redirect without a code has nothing to restart.
    form.authorizationURL = QUrl();
    // The same redirect without a code would restart a form that still has its authorization
    // address; with that address empty there is no form to load again, so it is refused.
    EXPECT_EQ(VUKSignInNavigation::decide(redirect, Navigation::Other, form).action, Action::Refuse);
}

// `domain` is the cookie's own domain, with or without a leading dot, and `host` the one it is
// tested against.
struct CookieRow {
    const char *fault;
    const char *domain;
    const char *host;
    bool matches;
};

TEST(VUKSignInNavigationTest, CookieDomainsMatchTheirHostAndItsSubdomains)
{
    const CookieRow rows[] = {
        {"a host-only cookie", "id.example", "id.example", true},
        {"a domain cookie for its own host", ".id.example", "id.example", true},
        {"a domain cookie for a subdomain", ".example", "id.example", true},
        {"names ignore case", ".ID.Example", "id.example", true},
        {"a suffix that is not a label", "example", "evilexample", false},
        {"a subdomain's cookie is not the parent's", "login.id.example", "id.example", false},
        {"another host", "other.example", "id.example", false},
        {"addresses have no subdomains", "0.0.1", "127.0.0.1", false},
        {"an address", "127.0.0.1", "127.0.0.1", true},
        {"an empty domain", "", "id.example", false},
    };
    for (const CookieRow &row : rows)
        EXPECT_EQ(VUKSignInNavigation::cookieDomainMatches(row.domain, row.host), row.matches) << row.fault;
}

} // namespace
