/*
 * Compares every "state" item of the redirect's query, fully decoded, with the form's own, so one
 * differing repeat is enough for a refusal.
 */
#include "VUKWAuthorizationForm.h"

#include <QUrlQuery>

bool VUKWAuthorizationForm::acceptsRedirect(const QUrl &redirect) const
{
    const QUrlQuery query(redirect);
    const QString stateItem = QStringLiteral("state");
    if (!query.hasQueryItem(stateItem))
        return true;
    const QStringList states = query.allQueryItemValues(stateItem, QUrl::FullyDecoded);
    return std::all_of(states.begin(), states.end(), [&](const QString &state) { return state == m_state; });
}
