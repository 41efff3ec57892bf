/*
 * Runs the arbitration harness as a separate process and checks that it exits normally and leaves
 * three pictures of a plausible size.
 */
#include "VUKTestPaths.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

// The harness opens both modes on its fixture files, saves a picture of each
// and quits by itself.
TEST(VUKArbitrationHarness, ShowsEachModeAndQuits)
{
    const QString folder = VUKTestPaths::build(QStringLiteral(VUK_SCREENSHOT_DIR));
    // Removes pictures of an earlier run, which could otherwise satisfy the checks below.
    QDir(folder).removeRecursively();
    QProcess harness;
    harness.setProcessChannelMode(QProcess::ForwardedChannels);
    harness.start(
        VUKTestPaths::build(QStringLiteral(VUK_ARBITRATION_HARNESS)), {QStringLiteral("--screenshots"), folder});
    // Also fails if the program could not be started.
    ASSERT_TRUE(harness.waitForFinished(60000));
    EXPECT_EQ(harness.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.exitCode(), 0);
    for (const char *name : {"set-form-types.png", "match-records.png", "arbitrate-records.png"}) {
        SCOPED_TRACE(name);
        const QImage picture(QDir(folder).filePath(QString::fromLatin1(name)));
        // A missing or unreadable file gives a null image of width 0.
        EXPECT_GE(picture.width(), 400);
        EXPECT_GE(picture.height(), 300);
    }
}
