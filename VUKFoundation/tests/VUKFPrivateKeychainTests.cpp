/*
 * Checks a private keychain whose encrypted file lives only as long as its object. Credentials go
 * in through the keychain object and come back through it or by opening the same file with
 * VUKFKeychainFile. The tests look at the file's mode, its raw bytes and its fate when the object
 * goes. They also damage the bytes under a live object, which works because that object is
 * expected to read the file again for each request.
 */
#include "VUKFKeychainFile.h"
#include "VUKFPathProvider.h"
#include "VUKFPrivateKeychain.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using VUKTestFiles::contentsOf;
using VUKTestFiles::writeFile;

namespace {

using Persistence = VUKURLCredential::Persistence;

const QString kPrivateService = QStringLiteral("org.example.Keyer: keying.example.org");

// Gives 0 when the path cannot be read, which matches neither 0600 nor 0700. A link is reported by
// its own mode.
mode_t privateModeOf(const QString &path)
{
    struct stat status { };
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Marked Permanent on purpose: the keychain has to hand the credential back with no persistence,
// so the difference shows that it set the value itself.
VUKURLCredential privateCredential(const QString &user, const QString &password)
{
    return VUKURLCredential(user, password, Persistence::Permanent);
}

QString pathInHome(const QString &name)
{
    return VUKTestEnvironment::homePath() + u'/' + name;
}

} // namespace

TEST(VUKFPrivateKeychainTest, KeepsOneCredentialPerServiceWithoutPersistence)
{
    // A null path lets the keychain choose its own file, and a null password lets it generate one.
    const auto keychain = VUKFKeychain::keychainAtPath(QString(), QString());
    ASSERT_TRUE(keychain);

    ASSERT_TRUE(
        keychain->setCredential(privateCredential(QStringLiteral("anna"), QStringLiteral("first")), kPrivateService));
    // The same service as for "anna", so this credential takes the place of hers.
    ASSERT_TRUE(
        keychain->setCredential(privateCredential(QStringLiteral("ben"), QStringLiteral("second")), kPrivateService));
    ASSERT_TRUE(keychain->setCredential(
        privateCredential(QStringLiteral("carl"), QStringLiteral("other")), QStringLiteral("other")));

    // The filter accepts the first credential it sees and ends the walk. That this is "ben" shows
    // that "anna" was replaced and not kept in front.
    const auto found
        = keychain->credentialsForService(kPrivateService, [](const VUKURLCredential &, qsizetype, bool &stop) {
              stop = true;
              return true;
          });
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->at(0), VUKURLCredential(QStringLiteral("ben"), QStringLiteral("second"), Persistence::None));

    keychain->removeCredentialsForService(kPrivateService);
    // A service without credentials gives no list at all, not an empty one. An empty filter lets
    // everything through.
    EXPECT_FALSE(keychain->credentialsForService(kPrivateService, {}));
    const auto other = keychain->credentialsForService(QStringLiteral("other"), {});
    ASSERT_TRUE(other) << "removing one service leaves the others";
    EXPECT_EQ(other->value(0).user(), QStringLiteral("carl"));
}

TEST(VUKFPrivateKeychainTest, FileIsPrivateAndGoesWithTheObject)
{
    // Declared outside the block, so the path is still known after the keychain object has gone.
    QString temporaryPath;
    {
        const auto keychain = VUKFPrivateKeychain::initWithPath(QString(), QString());
        ASSERT_TRUE(keychain);
        temporaryPath = keychain->path();
        EXPECT_EQ(QFileInfo(temporaryPath).absolutePath(), VUKFPathProvider::temporaryPath());
        EXPECT_EQ(privateModeOf(temporaryPath), 0600u);
        EXPECT_EQ(privateModeOf(VUKFPathProvider::temporaryPath()), 0700u);

        ASSERT_TRUE(keychain->setCredential(
            privateCredential(QStringLiteral("anna"), QStringLiteral("s3cret-token")), kPrivateService));
        // Storing a credential writes the file anew, so the mode is checked again after it.
        EXPECT_EQ(privateModeOf(temporaryPath), 0600u) << "a rewrite keeps the file private";
        const QByteArray stored = contentsOf(temporaryPath);
        EXPECT_FALSE(stored.contains("s3cret-token")) << "the password is never stored in clear";
        // The user name must be unreadable as well, not just the password.
        EXPECT_FALSE(stored.contains("anna"));
        EXPECT_EQ(QDir(VUKFPathProvider::temporaryPath()).entryList(QDir::Files).size(), 1)
            << "no temporary file is left beside it";
    }
    EXPECT_FALSE(QFileInfo::exists(temporaryPath));

    const QString given = pathInHome(QStringLiteral("session.keychain"));
    {
        // A path chosen by the caller follows the same rule: the file goes with the object.
        const auto keychain = VUKFKeychain::keychainAtPath(given, QStringLiteral("pass"));
        ASSERT_TRUE(keychain);
        EXPECT_EQ(privateModeOf(given), 0600u);
    }
    EXPECT_FALSE(QFileInfo::exists(given));
}

TEST(VUKFPrivateKeychainTest, RefusesPathsItCannotOwn)
{
    const QString existing = pathInHome(QStringLiteral("existing"));
    writeFile(existing, "someone else's file");
    const QString link = pathInHome(QStringLiteral("link"));
    // The target does not exist. A plain create would follow the link and make it, which the last
    // check of this test would notice.
    ASSERT_TRUE(QFile::link(pathInHome(QStringLiteral("target")), link));

    struct Case {
        const char *name;
        QString path;
    };
    // QString("") is empty but not null. Null asks for a path to be chosen, while an empty path is
    // an error.
    const Case cases[] = {
        {"empty path", QString("")},
        {"existing file", existing},
        {"symbolic link", link},
        {"missing folder", pathInHome(QStringLiteral("missing/keychain"))},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(VUKFKeychain::keychainAtPath(c.path, QStringLiteral("pass"))) << c.name;
    // A refusal must leave the file as it was, neither emptied nor removed.
    EXPECT_EQ(contentsOf(existing), QByteArray("someone else's file"));
    EXPECT_FALSE(QFileInfo::exists(pathInHome(QStringLiteral("target"))));
}

TEST(VUKFPrivateKeychainTest, FileOpensOnlyWithItsPasswordAndUnchanged)
{
    const QString path = pathInHome(QStringLiteral("keychain"));
    const auto keychain = VUKFPrivateKeychain::initWithPath(path, QString::fromUtf8("p\xC3\xA4ss"));
    ASSERT_TRUE(keychain);
    ASSERT_TRUE(
        keychain->setCredential(privateCredential(QStringLiteral("anna"), QStringLiteral("token")), kPrivateService));
    // The intact bytes, from which the damaged copies are made and which are put back at the end.
    const QByteArray good = contentsOf(path);

    const auto reopened = VUKFKeychainFile::open(path, QString::fromUtf8("p\xC3\xA4ss").toUtf8());
    ASSERT_TRUE(reopened);
    const auto items = reopened->itemsForService(kPrivateService);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->at(0).secret, QByteArray("token"));

    // Near misses: the umlaut left out, nothing at all, and a trailing space. The password counts
    // byte for byte.
    for (const QByteArray &password : {QByteArray("pass"), QByteArray(""), QByteArray("p\xC3\xA4ss ")})
        EXPECT_FALSE(VUKFKeychainFile::open(path, password)) << password.constData();

    // Changes a single bit, the smallest damage possible, and leaves the length alone.
    auto flipped = [&good](qsizetype position) {
        QByteArray changed = good;
        changed[position] = char(changed[position] ^ 0x01);
        return changed;
    };
    struct Case {
        const char *name;
        QByteArray contents;
    };
    // The positions follow the layout of the file. The salt fills bytes 9 to 24, so 8 lies just
    // before it, 10 within it, and left(25) ends right after it; the tag closes the file. A change
    // to the layout must move these numbers.
    const Case cases[] = {
        {"round count changed", flipped(8)},
        {"salt changed", flipped(10)},
        {"ciphertext changed", flipped(good.size() - 20)},
        {"tag changed", flipped(good.size() - 1)},
        {"truncated", good.left(good.size() - 1)},
        {"header only", good.left(25)},
        {"empty", QByteArray()},
    };
    for (const Case &c : cases) {
        // Written under the live keychain, which has to read the file afresh to notice.
        writeFile(path, c.contents);
        EXPECT_FALSE(VUKFKeychainFile::open(path, QString::fromUtf8("p\xC3\xA4ss").toUtf8())) << c.name;
        EXPECT_FALSE(keychain->credentialsForService(kPrivateService, {})) << c.name;
        EXPECT_FALSE(
            keychain->setCredential(privateCredential(QStringLiteral("ben"), QStringLiteral("x")), kPrivateService))
            << c.name << ": a file that does not open is not written over";
    }
    // With the good bytes back the same object answers again, so the failed attempts left no
    // lasting mark on it.
    writeFile(path, good);
    EXPECT_TRUE(keychain->credentialsForService(kPrivateService, {}));
}

TEST(VUKFPrivateKeychainTest, GeneratedPasswordIsNotEmptyAndSaltsDiffer)
{
    const auto first = VUKFPrivateKeychain::initWithPath(pathInHome(QStringLiteral("first")), QString());
    const auto second = VUKFPrivateKeychain::initWithPath(pathInHome(QStringLiteral("second")), QString());
    ASSERT_TRUE(first && second);
    // A missing password is replaced by a generated one; were it used as it is, the empty password
    // would open the file.
    EXPECT_FALSE(VUKFKeychainFile::open(first->path(), QByteArray()));
    EXPECT_NE(contentsOf(first->path()).mid(9, 16), contentsOf(second->path()).mid(9, 16))
        << "each file has its own salt";
}
