/*
 * Checks the texts of an about panel against resource folders made on the spot. Each test fills a
 * Resources with chosen property list entries and strings tables, hands its bundle to
 * VUKAboutPanelTexts and compares the answers. The temporary folder and the bundle that points at
 * it belong to the same object, so the files last as long as the bundle does.
 */
#include "VUKAboutPanelTexts.h"

#include "VUKBundle.h"
#include "VUKTestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A resource folder with an information property list of the given string
// entries and the given strings tables.
class Resources {
public:
    // The bundle member is built before this body runs, while the folder is still empty, so the
    // tests count on it not needing the files at construction.
    Resources(const QMap<QString, QString> &info, const QMap<QString, QString> &tables)
    {
        QString plist = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n");
        // The strings go in unescaped, so a test's entries must not contain & or <.
        for (auto it = info.begin(); it != info.end(); ++it)
            plist += QStringLiteral("<key>%1</key><string>%2</string>\n").arg(it.key(), it.value());
        plist += QStringLiteral("</dict>\n</plist>\n");
        write(QStringLiteral("Info.plist"), plist);
        QDir(m_folder.path()).mkdir(QStringLiteral("strings"));
        for (auto it = tables.begin(); it != tables.end(); ++it)
            write(QStringLiteral("strings/") + it.key() + QStringLiteral(".strings"), it.value());
    }

private:
    QTemporaryDir m_folder;

public:
    // Stands after m_folder because members are initialized in the order they are declared, and
    // this one needs the folder's path.
    VUKBundle bundle{m_folder.path()};

private:
    void write(const QString &name, const QString &text)
    {
        VUKTestFiles::writeFile(QDir(m_folder.path()).filePath(name), text.toUtf8());
    }
};

const QString Title = QStringLiteral("\"AboutPanelVersionTitle\" = \"Version\";");

TEST(VUKAboutPanelTexts, VersionLineForEveryMixOfVersions)
{
    struct Case {
        const char *fault;
        QMap<QString, QString> info;
        QString line;
    };
    // The underscore is there because short is a keyword.
    const QString short_ = QStringLiteral("CFBundleShortVersionString");
    const QString build = QStringLiteral("CFBundleVersion");
    const QList<Case> cases = {
        {"both: the build in parentheses", {{short_, QStringLiteral("1.2")}, {build, QStringLiteral("345")}},
            QStringLiteral("Version 1.2 (345)")},
        {"only the short version", {{short_, QStringLiteral("1.2")}}, QStringLiteral("Version 1.2")},
        {"only the build, without parentheses", {{build, QStringLiteral("345")}}, QStringLiteral("Version 345")},
        {"neither gives an empty line, not the title alone", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        Resources resources(c.info, {{QStringLiteral("AboutPanel"), Title}});
        const QString line = VUKAboutPanelTexts(resources.bundle).productVersion();
        EXPECT_EQ(line, c.line);
        // A null QString compares equal to an empty one, so the check above would let a null line
        // pass; the case with neither version needs this one.
        EXPECT_FALSE(line.isNull());
    }
}

TEST(VUKAboutPanelTexts, AMissingTitleEntryGivesAnEmptyLine)
{
    const QMap<QString, QString> info = {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.2")},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("345")}};
    // Both versions are present in all three folders, so an empty line can only come from the
    // title.
    Resources noTable(info, {});
    EXPECT_EQ(VUKAboutPanelTexts(noTable.bundle).productVersion(), QString());
    Resources otherKeys(info, {{QStringLiteral("AboutPanel"), QStringLiteral("\"Other\" = \"x\";")}});
    EXPECT_EQ(VUKAboutPanelTexts(otherKeys.bundle).productVersion(), QString());
    // The title's key in another table does not count.
    Resources wrongTable(info, {{QStringLiteral("Localizable"), Title}});
    EXPECT_EQ(VUKAboutPanelTexts(wrongTable.bundle).productVersion(), QString());
}

TEST(VUKAboutPanelTexts, NameAndCopyrightPreferTheirLocalizedEntries)
{
    const QMap<QString, QString> info = {{QStringLiteral("CFBundleName"), QStringLiteral("Quorvik")},
        {QStringLiteral("NSHumanReadableCopyright"), QStringLiteral("© 2024 Quorvik")}};
    Resources plain(info, {});
    EXPECT_EQ(VUKAboutPanelTexts(plain.bundle).productName(), QStringLiteral("Quorvik"));
    EXPECT_EQ(VUKAboutPanelTexts(plain.bundle).productCopyright(), QStringLiteral("© 2024 Quorvik"));

    // The table's values differ from those in info, so a match shows which source won.
    Resources localized(info,
        {{QStringLiteral("InfoPlist"),
            QStringLiteral("\"CFBundleName\" = \"Quorvik DE\";\n"
                           "\"NSHumanReadableCopyright\" = \"© 2024 Quorvik AG\";")}});
    EXPECT_EQ(VUKAboutPanelTexts(localized.bundle).productName(), QStringLiteral("Quorvik DE"));
    EXPECT_EQ(VUKAboutPanelTexts(localized.bundle).productCopyright(), QStringLiteral("© 2024 Quorvik AG"));

    // Without either: the process's name, and an empty copyright.
    Resources bare({}, {});
    // The process's name depends on how the tests are run, so only its presence is checked.
    EXPECT_FALSE(VUKAboutPanelTexts(bare.bundle).productName().isEmpty());
    EXPECT_EQ(VUKAboutPanelTexts(bare.bundle).productCopyright(), QString());
    // A missing version is reported here as no value, where productVersion gives an empty string.
    EXPECT_FALSE(VUKAboutPanelTexts(bare.bundle).applicationVersion().has_value());
}

} // namespace
