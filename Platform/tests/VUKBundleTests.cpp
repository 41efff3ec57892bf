/*
 * Runs VUKBundle against small resource folders written for each test, and VUKStringsTable against
 * texts given in place. The fixture fills a temporary folder and points its own bundle there, so
 * lookups go through real files. The main bundle and VUK_RESOURCE_DIR are shared by the whole
 * process: a test that points them at its folder has to undo that before it ends, or later tests
 * would look in a folder that is already deleted.
 */
#include "VUKBundle.h"
#include "VUKStringsTable.h"
#include "VUKTestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using VUKTestFiles::writeFile;

namespace {

class VUKBundleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() also keeps the test body from running without its folder.
        ASSERT_TRUE(m_folder.isValid());
        writeFile(m_folder.path() + QStringLiteral("/Info.plist"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\"><dict>"
            "<key>CFBundleIdentifier</key><string>org.example.test</string>"
            "<key>CFBundleName</key><string>TestApp</string>"
            "<key>OstrelServiceURL</key><string>https://example.invalid/ws%20x</string>"
            "</dict></plist>\n");
        // The doubled backslashes leave \" and \n in the file as escapes for the strings parser to
        // resolve; the accented letter is written as its two UTF-8 bytes.
        writeFile(m_folder.path() + QStringLiteral("/strings/Alerts.strings"),
            "/* Alerts */\n\"title\" = \"Caf\xC3\xA9 \\\"quoted\\\"\\n\";\n// a comment\n"
            "\"empty\" = \"\";\nbare.key = \"B\";\n");
        writeFile(m_folder.path() + QStringLiteral("/strings/Localizable.strings"), "\"OK\" = \"Okay\";\n");
        // Only its path is looked up, so the content does not matter.
        writeFile(m_folder.path() + QStringLiteral("/VUKSchema.plist"), "<plist/>");
        m_bundle.setResourcePath(m_folder.path());
    }

    // Declared before the bundle, so the folder is deleted only after the bundle is gone.
    QTemporaryDir m_folder;
    VUKBundle m_bundle;
};

// Sets (or, with a null value, removes) VUK_RESOURCE_DIR for one scope.
class ResourceDirVariable {
public:
    explicit ResourceDirVariable(const QString &value)
        : m_had(qEnvironmentVariableIsSet("VUK_RESOURCE_DIR")), m_saved(qgetenv("VUK_RESOURCE_DIR"))
    {
        if (value.isNull())
            qunsetenv("VUK_RESOURCE_DIR");
        else
            qputenv("VUK_RESOURCE_DIR", QFile::encodeName(value));
    }
    ~ResourceDirVariable()
    {
        if (m_had)
            qputenv("VUK_RESOURCE_DIR", m_saved);
        else
            qunsetenv("VUK_RESOURCE_DIR");
    }
    ResourceDirVariable(const ResourceDirVariable &) = delete;
    ResourceDirVariable &operator=(const ResourceDirVariable &) = delete;

private:
    // Tells a variable that was not set from one set to an empty value, since qgetenv() answers an
    // empty array for both.
    bool m_had;
    QByteArray m_saved;
};

} // namespace

TEST_F(VUKBundleTest, InformationPropertyList)
{
    EXPECT_EQ(m_bundle.bundleIdentifier(), QStringLiteral("org.example.test"));
    EXPECT_EQ(m_bundle.bundleName(), QStringLiteral("TestApp"));
    // The %20 must come back as written: the entry is plain text and is not decoded on the way.
    EXPECT_EQ(m_bundle.objectForInfoDictionaryKey(QStringLiteral("OstrelServiceURL")).toString(),
        QStringLiteral("https://example.invalid/ws%20x"));
    EXPECT_FALSE(m_bundle.objectForInfoDictionaryKey(QStringLiteral("Missing")).isValid());
}

TEST_F(VUKBundleTest, StringsLookupWithBothFallbacks)
{
    using M = VUKBundle::MissingKey;
    struct Case {
        QString key, table;
        M fallback;
        QString expected;
    };
    // The fallback serves absent entries only. A table that does not exist is not replaced by the
    // default one: "OK" asked of NoSuchTable gives the fallback, not "Okay".
    const Case cases[] = {
        {"title", "Alerts", M::EmptyText, QString::fromUtf8("Caf\xC3\xA9 \"quoted\"\n")},
        {"bare.key", "Alerts", M::Key, "B"},
        {"empty", "Alerts", M::Key, ""}, // present but empty stays empty
        {"missing", "Alerts", M::Key, "missing"}, // absent: the key itself
        {"missing", "Alerts", M::EmptyText, ""}, // absent: empty text
        {"OK", "", M::EmptyText, "Okay"}, // default table
        {"OK", "NoSuchTable", M::Key, "OK"},
        {"OK", "NoSuchTable", M::EmptyText, ""},
    };
    for (const Case &c : cases) {
        const QString text = m_bundle.localizedString(c.key, c.table, c.fallback);
        EXPECT_EQ(text, c.expected) << c.key.toStdString() << " in " << c.table.toStdString();
        // The comparison above would not notice, as a null QString equals an empty one.
        EXPECT_FALSE(text.isNull()) << "lookups never answer a null string";
    }
}

TEST_F(VUKBundleTest, ResourceFolderOverrideAndResourcePaths)
{
    EXPECT_EQ(m_bundle.resourcePath(), m_folder.path());
    EXPECT_EQ(m_bundle.pathForResource(QStringLiteral("VUKSchema"), QStringLiteral("plist")),
        m_folder.path() + QStringLiteral("/VUKSchema.plist"));
    EXPECT_TRUE(m_bundle.pathForResource(QStringLiteral("Nothing"), QStringLiteral("plist")).isNull());

    // Moving the folder drops what was read from the old one.
    QTemporaryDir other;
    writeFile(other.path() + QStringLiteral("/strings/Alerts.strings"), "\"title\" = \"Other\";");
    m_bundle.setResourcePath(other.path());
    EXPECT_EQ(m_bundle.localizedString(QStringLiteral("title"), QStringLiteral("Alerts"), VUKBundle::MissingKey::Key),
        QStringLiteral("Other"));
    // The new folder has no Info.plist, so an identifier here could only be one kept from the old
    // folder.
    EXPECT_TRUE(m_bundle.bundleIdentifier().isEmpty());
}

TEST_F(VUKBundleTest, MainBundleFollowsEnvironmentUnlessOverridden)
{
    VUKBundle &main = VUKBundle::mainBundle();
    const QByteArray saved = qgetenv("VUK_RESOURCE_DIR");
    qputenv("VUK_RESOURCE_DIR", QFile::encodeName(m_folder.path()));
    // Holds only while the main bundle has no override: one left behind by another test would win
    // over the variable.
    EXPECT_EQ(main.resourcePath(), m_folder.path());
    EXPECT_EQ(main.bundleName(), QStringLiteral("TestApp"));
    QTemporaryDir other;
    main.setResourcePath(other.path());
    EXPECT_EQ(main.resourcePath(), other.path());
    // A null path removes the override, so the variable counts again and the main bundle no longer
    // points at a folder about to be deleted.
    main.setResourcePath(QString());
    EXPECT_EQ(main.resourcePath(), m_folder.path());
    qputenv("VUK_RESOURCE_DIR", saved);
}

// The one lookup the program's windows and models use reads the main bundle;
// left out, the fallback is the key itself and the table "Localizable".
TEST_F(VUKBundleTest, MainBundleTextKeepsEachCallersFallbackAndTable)
{
    using M = VUKBundle::MissingKey;
    VUKBundle::mainBundle().setResourcePath(m_folder.path());
    struct Case {
        QString text, expected;
    };
    // The texts are looked up while the array is built, so the override can be dropped before they
    // are compared. "OK" stands only in Localizable, so asking Alerts for it must give the
    // fallback.
    const Case cases[] = {
        {VUKBundle::text("OK"), "Okay"},
        {VUKBundle::text("missing"), "missing"},
        {VUKBundle::text("missing", M::EmptyText), ""},
        {VUKBundle::text("title", M::Key, "Alerts"), QString::fromUtf8("Caf\xC3\xA9 \"quoted\"\n")},
        {VUKBundle::text("OK", M::Key, "Alerts"), "OK"},
        {VUKBundle::text("OK", M::EmptyText, "Alerts"), ""},
        {VUKBundle::text("empty", M::Key, "Alerts"), ""},
    };
    VUKBundle::mainBundle().setResourcePath(QString());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
        EXPECT_FALSE(cases[i].text.isNull()) << "case " << i;
    }
}

// With nothing set, the folder is "../share/quorvik" beside the program: here
// the build tree's own resource folder, which the build fills like an
// installed one.
TEST(VUKBundleLookupTest, WithoutOverrideTheFolderBesideTheProgramIsUsed)
{
    // The braces matter: with parentheses this line would declare a function, and the variable
    // would not be removed.
    const ResourceDirVariable unset{QString()};
    const VUKBundle bundle;
    // cleanPath() folds the "..", so a program in /a/bin gives /a/share/quorvik, and the bundle
    // must answer that same text.
    const QString expected
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quorvik"));
    EXPECT_EQ(bundle.resourcePath(), expected);
    EXPECT_EQ(bundle.bundleIdentifier(), QStringLiteral("org.quorvik.Quorvik"))
        << "the build tree's resource folder is incomplete: " << expected.toStdString();
    EXPECT_TRUE(bundle.resourceFolderProblem().isEmpty()) << bundle.resourceFolderProblem().toStdString();
}

TEST_F(VUKBundleTest, ResourceFolderProblemSaysWhichFolderAndWhy)
{
    QTemporaryDir empty;
    QTemporaryDir anonymous; // an information property list that names no program
    writeFile(anonymous.path() + QStringLiteral("/Info.plist"), "<plist version=\"1.0\"><dict/></plist>\n");
    QTemporaryDir broken;
    writeFile(broken.path() + QStringLiteral("/Info.plist"), "<plist version=\"1.0\"><dict><key>");
    const QString missing = empty.path() + QStringLiteral("/gone");

    struct Case {
        const char *fault;
        QString folder; // set on the bundle; null: named by VUK_RESOURCE_DIR instead
        QString environment;
        QString expectedFolder; // null: no problem
        bool blamesVariable;
    };
    const Case cases[] = {
        {"complete folder", m_folder.path(), QString(), QString(), false},
        {"empty folder", empty.path(), QString(), empty.path(), false},
        {"folder that does not exist", missing, QString(), missing, false},
        {"property list naming no program", anonymous.path(), QString(), anonymous.path(), false},
        {"unreadable property list", broken.path(), QString(), broken.path(), false},
        {"variable naming a missing folder", QString(), missing, missing, true},
        {"variable naming a complete folder", QString(), m_folder.path(), QString(), false},
    };
    for (const Case &c : cases) {
        // Made before the bundle and so restored after it is gone, as locals are destroyed in
        // reverse order.
        const ResourceDirVariable variable(c.environment);
        VUKBundle bundle;
        bundle.setResourcePath(c.folder);
        const QString problem = bundle.resourceFolderProblem();
        if (c.expectedFolder.isNull()) {
            EXPECT_TRUE(problem.isEmpty()) << c.fault << ": " << problem.toStdString();
            continue;
        }
        // The quotation marks are part of the match, so a message naming the folder "gone" inside
        // the empty one would not pass for the empty folder itself.
        EXPECT_TRUE(problem.contains(QStringLiteral("\"%1\"").arg(c.expectedFolder)))
            << c.fault << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains(QStringLiteral("Info.plist"))) << c.fault;
        // Compares two truth values, so blaming the variable for a folder set on the bundle fails
        // as well.
        EXPECT_EQ(problem.contains(QStringLiteral("VUK_RESOURCE_DIR")), c.blamesVariable) << c.fault;
    }
}

TEST(VUKStringsTableTest, RejectsMalformedTablesWithTheLine)
{
    struct Case {
        const char *text;
        int line;
    };
    const Case cases[] = {
        {"\"a\" = \"b\"", 1}, // missing semicolon
        {"\"a\" = \"b\";\n\"c\" \"d\";", 2}, // missing equals sign
        {"\"a\" = \"unterminated;\n", 2}, {"\"a\" = \"\\u12\";", 1}, // short escape
    };
    for (const Case &c : cases) {
        // parse() reports no negative line, so -1 shows that it left the value untouched.
        int line = -1;
        EXPECT_FALSE(VUKStringsTable::parse(QString::fromUtf8(c.text), &line).has_value()) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
    // The two escapes are the halves of one surrogate pair and must join into a single character;
    // the bare "k"; is a key that is its own value.
    const auto table = VUKStringsTable::parse(QStringLiteral("\"smile\" = \"\\UD83D\\UDE00\"; \"k\";"));
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->value(QStringLiteral("smile")), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(table->value(QStringLiteral("k")), QStringLiteral("k"));
}
