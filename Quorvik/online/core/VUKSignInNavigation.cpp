/*
 * Judges each navigation of the sign-in form by its kind, its address and the form's data, and
 * keeps no state between calls. decide() deals with links and new windows first, then with the
 * redirect, and then with ordinary pages; the redirect is itself a web address, so testing for
 * pages earlier would load it. The query and port helpers feed these tests, while the cookie rule
 * stands apart from decide().
 */
#include "VUKSignInNavigation.h"

#include "VUKExternalURLOpener.h"
#include "VUKWAuthorizationForm.h"

#include <QRegularExpression>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "+" as a space, then "%XY" as the byte XY; a "%" not followed by two hex
// digits stays as it is. The bytes are read as UTF-8.
QString decodeFormText(QByteArray text)
{
    // The plus signs are replaced before the escapes are decoded, so that a plus sent as "%2B" (2
    // * 16 + 11 = 43) is not taken for a space.
    text.replace('+', ' ');
    // Bytes are gathered first and read as UTF-8 at the end, because one character may span
    // several escapes: "%C3%A9" is a single letter.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            bytes.append(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.append(text[i]);
        }
    }
    return QString::fromUtf8(bytes);
}

int portOf(const QUrl &url)
{
    if (url.port() != -1)
        return url.port();
    if (url.scheme() == QLatin1String("https"))
        return 443;
    if (url.scheme() == QLatin1String("http"))
        return 80;
    return -1;
}

bool isNavigableWebAddress(const QUrl &url)
{
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

QList<QPair<QString, QString>> VUKSignInNavigation::queryItems(const QUrl &url)
{
    QList<QPair<QString, QString>> items;
    // The fully encoded form keeps "%26" and "%3D" apart from real separators and is plain ASCII,
    // so the Latin-1 conversion loses nothing.
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray &piece : query.split('&')) {
        const qsizetype equals = piece.indexOf('=');
        // For "a=1&b=&c&d=x%26y" this leaves a with "1" and d with "x&y".
        if (equals < 0 || equals + 1 == piece.size())
            continue;
        items.append({decodeFormText(piece.left(equals)), decodeFormText(piece.mid(equals + 1))});
    }
    return items;
}

std::optional<QString> VUKSignInNavigation::queryItemValue(const QUrl &url, const QString &name)
{
    for (const auto &item : queryItems(url)) {
        if (item.first == name)
            return item.second;
    }
    return std::nullopt;
}

QUrl VUKSignInNavigation::redirectURLFromURL(const QUrl &authorizationURL)
{
    const auto value = queryItemValue(authorizationURL, QStringLiteral("redirect_uri"));
    return value ? QUrl(*value, QUrl::StrictMode) : QUrl();
}

QUrl VUKSignInNavigation::defaultRedirectURL()
{
    return QUrl(QStringLiteral("https://admin.quorvik.org/api/branvel-login"));
}

bool VUKSignInNavigation::matchesRedirect(const QUrl &url, const QUrl &redirect)
{
    // A redirect without a host names no place to compare with, so nothing matches it.
    if (!redirect.isValid() || redirect.host().isEmpty() || !url.isValid())
        return false;
    if (url.scheme() != redirect.scheme() || url.host() != redirect.host() || portOf(url) != portOf(redirect))
        return false;
    QString base = redirect.path(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    // A redirect without a path of its own covers the whole host.
    if (base.isEmpty() || base == QLatin1String("/"))
        return true;
    if (path == base)
        return true;
    // The closing slash makes the prefix end at a whole path segment: "/api/login" takes
    // "/api/login/x" but not "/api/loginx".
    if (!base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return path.startsWith(base);
}

bool VUKSignInNavigation::cookieDomainMatches(const QString &cookieDomain, const QString &host)
{
    QString domain = cookieDomain.toLower();
    if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    const QString name = host.toLower();
    if (domain.isEmpty() || name.isEmpty())
        return false;
    if (name == domain)
        return true;
    // An address (IPv4 digits and dots, or IPv6) has no subdomains.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9.]+$"));
    if (name.contains(QLatin1Char(':')) || ipv4.match(name).hasMatch())
        return false;
    return name.endsWith(QLatin1Char('.') + domain);
}

VUKSignInNavigation::Decision VUKSignInNavigation::decide(
    const QUrl &url, VUKWebLinkPolicy::Navigation navigation, const Form &form)
{
    if (navigation != VUKWebLinkPolicy::Navigation::Other) {
        // A link or a new window leaves the form where it is.
        if (VUKExternalURLOpener::isOpenableExternally(url))
            return {Action::OpenExternally, {}, url};
        // A default Decision is Refuse, so a link that may not be opened externally goes nowhere
        // and the form stays as it is.
        return {};
    }
    const QUrl redirect = form.redirectURL.isEmpty() ? defaultRedirectURL() : form.redirectURL;
    if (matchesRedirect(url, redirect)) {
        // queryItems() drops empty values, so a redirect with "code=" counts as one without a
        // code.
        const auto code = queryItemValue(url, QStringLiteral("code"));
        // A redirect naming another attempt's state is not this form's answer.
        const bool sameAttempt
            = form.state.isEmpty() || VUKWAuthorizationForm(form.authorizationURL, form.state).acceptsRedirect(url);
        if (code && sameAttempt)
            return {Action::Intercept, *code, {}};
        // Starting again needs the form's address; once that is empty there is nothing to load,
        // and the redirect is refused.
        return {form.authorizationURL.isEmpty() ? Action::Refuse : Action::Restart, {}, {}};
    }
    // Other schemes fall through to the default refusal; "about:blank" has no host and so needs
    // its own test.
    if (isNavigableWebAddress(url) || url == QUrl(QStringLiteral("about:blank")))
        return {Action::Allow, {}, {}};
    return {};
}
