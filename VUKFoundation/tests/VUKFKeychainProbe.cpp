// Runs the default keychain's operations in a process of its own, so that a
// test can give it a D-Bus session that has no Secret Service. Prints one line
// per operation:
//
//   VUKFKeychainProbe [timeout-ms]
//
// With a timeout, the keychain reaches the Secret Service with that limit
// instead of the usual one.
#include "VUKFDefaultKeychain.h"
#include "VUKFSecretServiceStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString service = QStringLiteral("org.example.Probe: keying.example.org");

    std::unique_ptr<VUKFKeychain> limited;
    if (arguments.size() > 1)
        limited = std::make_unique<VUKFDefaultKeychain>(
            std::make_unique<VUKFSecretServiceStore>(std::chrono::milliseconds(arguments.at(1).toInt())));
    VUKFKeychain &keychain = limited ? *limited : VUKFKeychain::defaultKeychain();

    const bool stored = keychain.setCredential(
        VUKURLCredential(QStringLiteral("anna"), QStringLiteral("token"), VUKURLCredential::Persistence::Permanent),
        service);
    std::printf("store: %s\n", stored ? "yes" : "no");
    const auto found = keychain.credentialsForService(service, {});
    std::printf("search: %s\n", found ? qPrintable(QString::number(found->size())) : "none");
    keychain.removeCredentialsForService(service);
    std::printf("remove: done\n");
    return 0;
}
