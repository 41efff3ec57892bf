// The offline sign-in's signature: what it is made of, what matches it, and
// the preferences file it goes into. This program replaces rename() and
// linkat() for the whole process (the C library's are found next) to see
// every file the settings put in place of the preferences file, with its
// permissions, at the moment it lands.
#include "VUKLoginSignature.h"

#include "VUKTestEnvironment.h"
#include "VUKUserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace {

struct Landed {
    QString name;
    mode_t mode;
    QByteArray contents;
};

std::mutex landedMutex;
std::vector<Landed> landed;

std::vector<Landed> landedNamed(const QString &name)
{
    const std::lock_guard lock(landedMutex);
    std::vector<Landed> named;
    for (const Landed &file : landed) {
        if (file.name == name)
            named.push_back(file);
    }
    return named;
}

using Persistence = VUKURLCredential::Persistence;

VUKURLCredential credential(const QString &user, const QString &password)
{
    return VUKURLCredential(user, password, Persistence::Permanent);
}

} // namespace

namespace {

// Records the file at `from` (followed, as linkat's AT_SYMLINK_FOLLOW and a
// rename's source are) as landing under the name of `to`.
void recordLanding(const char *from, const char *to)
{
    struct stat status { };
    if (::stat(from, &status) != 0)
        return;
    QFile file(QFile::decodeName(from));
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const std::lock_guard lock(landedMutex);
    landed.push_back({QFileInfo(QFile::decodeName(to)).fileName(), status.st_mode, contents});
}

} // namespace

// A file replaced through a temporary file lands by rename().
extern "C" int rename(const char *from, const char *to)
{
    recordLanding(from, to);
    using Rename = int (*)(const char *, const char *);
    static const auto realRename = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return realRename ? realRename(from, to) : -1;
}

// A new file made unnamed (O_TMPFILE) lands by linkat() from its descriptor.
extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    if (fromFolder == AT_FDCWD && toFolder == AT_FDCWD)
        recordLanding(from, to);
    using Link = int (*)(int, const char *, int, const char *, int);
    static const auto realLink = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "linkat"));
    return realLink ? realLink(fromFolder, from, toFolder, to, flags) : -1;
}

namespace {

TEST(VUKLoginSignatureTest, IsSaltedAndSlowAndMatchesOnlyItsCredential)
{
    const QByteArray first = VUKLoginSignature::of(credential("tester", "test-token"));
    const QByteArray second = VUKLoginSignature::of(credential("tester", "test-token"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second); // a salt of its own
    EXPECT_TRUE(first.startsWith("scrypt$15$8$1$")) << first.toStdString();
    // Not the plain hash an attacker could test guesses against at speed.
    const QByteArray plain = QCryptographicHash::hash("testertest-token", QCryptographicHash::Sha256);
    EXPECT_FALSE(first.contains(plain));
    EXPECT_FALSE(first.contains(plain.toBase64()));
    EXPECT_FALSE(VUKLoginSignature::needsReplacing(first));

    EXPECT_TRUE(VUKLoginSignature::matches(credential("tester", "test-token"), first));
    EXPECT_TRUE(VUKLoginSignature::matches(credential("tester", "test-token"), second));
    EXPECT_FALSE(VUKLoginSignature::matches(credential("tester", "test-tokem"), first));
    EXPECT_FALSE(VUKLoginSignature::matches(credential("teste", "rtest-token"), first));
    EXPECT_FALSE(VUKLoginSignature::matches(VUKURLCredential("tester", QString(), Persistence::Permanent), first));
    EXPECT_TRUE(VUKLoginSignature::of(VUKURLCredential("tester", QString(), Persistence::Permanent)).isEmpty());

    // The earlier form still matches, and asks to be replaced.
    EXPECT_TRUE(VUKLoginSignature::needsReplacing(plain));
    EXPECT_TRUE(VUKLoginSignature::matches(credential("tester", "test-token"), plain));
    EXPECT_FALSE(VUKLoginSignature::matches(credential("tester", "other"), plain));
}

// Stored values that are damaged, or would make the derivation take all the
// memory or time there is, match nothing.
TEST(VUKLoginSignatureTest, DamagedOrExcessiveStoredValuesMatchNothing)
{
    const QByteArray good = VUKLoginSignature::of(credential("tester", "test-token"));
    const QList<QByteArray> parts = good.split('$');
    ASSERT_EQ(parts.size(), 6);
    const auto with = [&](int index, const QByteArray &value) {
        QList<QByteArray> changed = parts;
        changed[index] = value;
        return changed.join('$');
    };
    const QByteArray stored[] = {
        "",
        "scrypt$",
        good + "$",
        good.left(good.size() - 4),
        with(0, "pbkdf2"),
        with(1, "40"), // 2^40 blocks
        with(1, "0"),
        with(1, "x"),
        with(2, "4096"),
        with(3, "3"),
        with(4, "!!!"),
        with(4, ""),
        with(5, "AAAA"),
        QByteArray(31, 'a'),
        QByteArray(33, 'a'),
    };
    for (const QByteArray &value : stored)
        EXPECT_FALSE(VUKLoginSignature::matches(credential("tester", "test-token"), value)) << value.toStdString();
}

// The preferences file never lands readable by others while it holds a
// signature, even when the signature is its first content.
TEST(VUKLoginSignatureTest, ThePreferencesFileHoldingItIsOwnerOnlyFromTheStart)
{
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("config/Quorvik.conf"));
    VUKUserDefaults preferences(path);
    const QByteArray signature = VUKLoginSignature::of(credential("tester", "test-token"));
    VUKLoginSignature::store(preferences, signature);

    const std::vector<Landed> files = landedNamed(QStringLiteral("Quorvik.conf"));
    ASSERT_FALSE(files.empty()) << "the settings did not put the file in place by rename() or linkat()";
    for (const Landed &file : files) {
        if (file.contents.contains("LastLoginSignature")) {
            EXPECT_EQ(file.mode & 0077, 0u) << std::oct << file.mode;
        }
    }
    EXPECT_EQ(QFileInfo(path).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    EXPECT_EQ(VUKUserDefaults(path).dataForKey(QStringLiteral("LastLoginSignature")), signature);

    VUKLoginSignature::store(preferences, QByteArray());
    EXPECT_TRUE(VUKUserDefaults(path).dataForKey(QStringLiteral("LastLoginSignature")).isEmpty());
}

} // namespace
