/*
 * Picks which stored credentials are worth a sign-in attempt and in what order, and tells from a
 * failed attempt whether the next one should follow. Both functions are static and keep no state,
 * so the caller holds the list and its place in it.
 */
#include "VUKStoredCredentialChooser.h"

#include "VUKApplicationError.h"
#include "VUKError.h"
#include "VUKWebServicesError.h"

#include <algorithm>

QList<VUKURLCredential> VUKStoredCredentialChooser::candidates(
    const QList<VUKURLCredential> &found, const QString &lastUser)
{
    QList<VUKURLCredential> chosen;
    for (const VUKURLCredential &credential : found) {
        // Of equal pairs the first found stays; one user with two different passwords stays in
        // twice.
        const bool usable = !credential.password().isEmpty()
            && std::none_of(chosen.cbegin(), chosen.cend(), [&credential](const VUKURLCredential &taken) {
                   return taken.user() == credential.user() && taken.password() == credential.password();
               });
        if (usable)
            chosen.append(credential);
    }
    if (!lastUser.isEmpty())
        std::stable_partition(chosen.begin(), chosen.end(),
            [&lastUser](const VUKURLCredential &credential) { return credential.user() == lastUser; });
    return chosen;
}

bool VUKStoredCredentialChooser::triesNextAfter(const VUKError &failure)
{
    return failure.is(VUKApplicationError::Domain, VUKApplicationError::LoginNoUserId)
        || failure.is(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized);
}
