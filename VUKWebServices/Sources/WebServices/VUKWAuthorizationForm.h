#pragma once

#include <QString>
#include <QUrl>

// The web authorization form the keying service names for one sign-in: its
// address, and the "state" text sent with the request for it. The state is
// fresh for every request; the form hands it back in its redirect, so a
// redirect that carries another state belongs to another attempt (or to a
// forged one) and is refused.
class VUKWAuthorizationForm {
public:
    VUKWAuthorizationForm(QUrl url, QString state) : m_url(std::move(url)), m_state(std::move(state)) { }

    const QUrl &url() const { return m_url; }
    const QString &state() const { return m_state; }

    // False when the redirect's query holds a "state" item that is not this
    // form's state; true when it holds this state or none.
    bool acceptsRedirect(const QUrl &redirect) const;

private:
    QUrl m_url;
    QString m_state;
};
