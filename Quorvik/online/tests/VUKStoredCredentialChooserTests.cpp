// Which of the keyring's credentials a start signs in with, and when it
// goes on to the next one.
#include "VUKStoredCredentialChooser.h"

#include "VUKApplicationError.h"
#include "VUKError.h"
#include "VUKWURLErrorDomain.h"
#include "VUKWebServicesError.h"

#include <gtest/gtest.h>

namespace {

using Persistence = VUKURLCredential::Persistence;

// Permanent persistence stands in for how a keyring item is stored; it is the same for each item
// here, so the cases differ by user and password alone.
VUKURLCredential item(const QString &user, const QString &password)
{
    return VUKURLCredential(user, password, Persistence::Permanent);
}

// Flattens the list to "user/password" strings, so one comparison covers which items were kept,
// how many and in what order, and a failure prints readable text. An empty and a null password
// both come out as "anna/", which is why the cases below expect such items to be absent rather
// than marked.
QStringList described(const QList<VUKURLCredential> &credentials)
{
    QStringList text;
    for (const VUKURLCredential &credential : credentials)
        text.append(credential.user() + u'/' + credential.password());
    return text;
}

} // namespace

TEST(VUKStoredCredentialChooserTest, TriesItemsWithAPasswordTheLastAccountFirst)
{
    struct Case {
        const char *fault;
        QList<VUKURLCredential> found;
        QString lastUser;
        QStringList tried;
    };
    // Moving the last account forward must be stable. With "anna" as the last user, anna/old,
    // ben/b, anna/new becomes anna/old, anna/new, ben/b: her items move ahead of ben's but keep
    // their order among themselves. An empty last user leaves the order as found.
    const Case cases[] = {
        {"an empty password was tried", {item("anna", ""), item("anna", "token")}, {}, {"anna/token"}},
        {"no password was tried", {item("anna", QString()), item("ben", "b")}, {}, {"ben/b"}},
        {"another account came before the last one", {item("ben", "b"), item("anna", "a")}, "anna",
            {"anna/a", "ben/b"}},
        {"the keyring's order was lost", {item("ben", "b"), item("anna", "a")}, {}, {"ben/b", "anna/a"}},
        {"the last account's items changed order", {item("anna", "old"), item("ben", "b"), item("anna", "new")}, "anna",
            {"anna/old", "anna/new", "ben/b"}},
        {"a copy was tried twice", {item("anna", "a"), item("anna", "a")}, {}, {"anna/a"}},
        {"a last account without items took another's place", {item("ben", "b")}, "anna", {"ben/b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(described(VUKStoredCredentialChooser::candidates(c.found, c.lastUser)), c.tried) << c.fault;
}

TEST(VUKStoredCredentialChooserTest, GoesOnOnlyWhenTheServiceRefusedTheCredential)
{
    struct Case {
        const char *failure;
        VUKError error;
        bool triesNext;
    };
    // Has the same outer domain and code as the unreadable reply below and differs in its
    // underlying error. Neither may lead to the next credential.
    VUKError untrusted(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown);
    untrusted.setUnderlyingError(VUKError(kVUKWURLErrorDomain, -1202));
    VUKError outage = VUKApplicationError::make(VUKApplicationError::LoginNoConnection);
    outage.setUnderlyingError(VUKError(kVUKWURLErrorDomain, -1004));
    // The domain alone cannot decide. In the web services domain Unauthorized goes on but Unknown
    // stops, and among the application errors LoginNoUserId goes on while LoginNoConnection stops.
    // Going on after an outage would spend the remaining credentials on a fault that says nothing
    // about them.
    const Case cases[] = {
        {"a fault of the service", VUKWebServicesUnknownError("The service failed"), false},
        {"a reply that could not be read", VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnknown), false},
        {"an outage", outage, false},
        {"unauthorized", VUKError(VUKWebServicesErrorDomain, VUKWebServicesErrorUnauthorized), true},
        {"no user id", VUKApplicationError::make(VUKApplicationError::LoginNoUserId), true},
        {"an untrusted certificate", untrusted, false},
        {"declined terms", VUKApplicationError::make(VUKApplicationError::TermsNotAccepted), false},
        {"an offline mismatch", VUKApplicationError::make(VUKApplicationError::OfflineCredentialMismatch), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VUKStoredCredentialChooser::triesNextAfter(c.error), c.triesNext) << c.failure;
}
