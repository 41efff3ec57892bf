/*
 * Checks that VUKImageSetFolder turns a user, a project and an optional set id into paths below
 * the projects folder, and gives null paths for names that would lead elsewhere. Two of the tests
 * walk the one table from namedPaths(), so a path added there is tried with a set, without one and
 * with refused names. The third covers the set name that statisticsFile() takes, as the table
 * passes only a good one.
 */
#include "VUKImageSetFolder.h"

#include "VUKFPathProvider.h"

#include <QFileInfo>
#include <QList>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

using Path = std::function<QString(const VUKImageSetFolder &)>;

// One row of the path table. The getter is a std::function, so that plain member function pointers
// and the lambda that supplies a set name to statisticsFile() fit the same column.
struct NamedPath {
    const char *name;
    Path path;
    // Where the path lies below the projects folder for user "alice", project
    // "P7" and set 42; the project's own paths need no set id.
    const char *expected;
    // True for paths inside a set's own folder; for these an object built without a set id must
    // return a null string.
    bool needsSet;
};

const QList<NamedPath> &namedPaths()
{
    static const QList<NamedPath> paths{
        {"project folder", &VUKImageSetFolder::projectFolder, "P7/alice", false},
        {"configuration", &VUKImageSetFolder::configurationFile, "P7/alice/P7_config.xml", false},
        {"review answers", &VUKImageSetFolder::reviewAnswersFile, "P7/alice/reviewanswers.xml", false},
        {"batches folder", &VUKImageSetFolder::batchesFolder, "P7/alice/Batches", false},
        {"images folder", &VUKImageSetFolder::imagesFolder, "P7/alice/Images", false},
        {"batch folder", &VUKImageSetFolder::batchFolder, "P7/alice/Batches/42", true},
        {"image folder", &VUKImageSetFolder::imageFolder, "P7/alice/Images/42", true},
        {"batch file", &VUKImageSetFolder::batchFile, "P7/alice/Batches/42/Batch.xml", true},
        {"keyer A's file", &VUKImageSetFolder::keyerAFile, "P7/alice/Batches/42/BatchA.xml", true},
        {"kept keyer A's file", &VUKImageSetFolder::originalKeyerAFile, "P7/alice/Batches/42/OriginalBatchA.xml", true},
        {"statistics", [](const VUKImageSetFolder &f) { return f.statisticsFile(QStringLiteral("Roll 3")); },
            "P7/alice/Batches/42/Roll 3-stats.xml", true},
        {"survey answers", &VUKImageSetFolder::surveyAnswersFile, "P7/alice/Batches/42/reviewfeedback.xml", true},
    };
    return paths;
}

TEST(VUKImageSetFolderTest, NamesEachFolderAndFileOfASetBelowTheProjectsFolder)
{
    const VUKImageSetFolder set(QStringLiteral("alice"), QStringLiteral("P7"), 42);
    const VUKImageSetFolder project(QStringLiteral("alice"), QStringLiteral("P7"));
    ASSERT_TRUE(set.isValid());
    const QString root = VUKFPathProvider::projectsRootPath();
    ASSERT_FALSE(root.isEmpty());
    for (const NamedPath &named : namedPaths()) {
        SCOPED_TRACE(named.name);
        EXPECT_EQ(named.path(set), root + u'/' + QString::fromUtf8(named.expected));
        // Without a set, batchFolder must be null, while batchesFolder must be the same
        // P7/alice/Batches that set 42 gives.
        if (named.needsSet)
            EXPECT_TRUE(named.path(project).isNull());
        else
            EXPECT_EQ(named.path(project), named.path(set));
    }
    // Asking for a folder makes it, so that files can be written into it.
    EXPECT_TRUE(QFileInfo(set.batchesFolder()).isDir());
    EXPECT_TRUE(QFileInfo(set.imagesFolder()).isDir());
}

TEST(VUKImageSetFolderTest, NamesNothingForAUserOrProjectThatCannotBeOneFolder)
{
    // Each pair has one bad half: null, a dot name, a name with a slash or backslash, or one with
    // a NUL inside. The other half is good, so the refusal can come only from the bad one.
    const QList<std::pair<QString, QString>> refused{
        {QString(), QStringLiteral("P7")},
        {QStringLiteral("alice"), QString()},
        {QStringLiteral(".."), QStringLiteral("P7")},
        {QStringLiteral("alice"), QStringLiteral("..")},
        {QStringLiteral("alice"), QStringLiteral(".")},
        {QStringLiteral("../bob"), QStringLiteral("P7")},
        {QStringLiteral("alice"), QStringLiteral("P7/../../x")},
        {QStringLiteral("alice"), QStringLiteral("P7\\x")},
        {QStringLiteral("al") + QChar(u'\0') + QStringLiteral("ice"), QStringLiteral("P7")},
    };
    const QString root = VUKFPathProvider::projectsRootPath();
    for (const auto &[user, project] : refused) {
        SCOPED_TRACE(qPrintable(user + u'|' + project));
        const VUKImageSetFolder folder(user, project, 42);
        EXPECT_FALSE(folder.isValid());
        for (const NamedPath &named : namedPaths()) {
            SCOPED_TRACE(named.name);
            EXPECT_TRUE(named.path(folder).isNull());
        }
    }
    // Nothing was created for the refused values.
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/P7")));
}

TEST(VUKImageSetFolderTest, HasNoStatisticsFileForASetNameThatCannotBeAFileName)
{
    const VUKImageSetFolder set(QStringLiteral("alice"), QStringLiteral("P7"), 42);
    // User, project and set id are good here, so a null path can come only from the set name.
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(set.statisticsFile(name).isNull());
    }
}

} // namespace
