// The program as it is installed. Each test installs this build tree with
// `cmake --install` into a fresh prefix and then moves that prefix elsewhere,
// so that neither the build tree nor the first prefix can be what the program
// uses. With VUK_INSTALLED_PROGRAM in the environment (<prefix>/bin/quorvik,
// such as /usr/bin/quorvik from the Debian package), the checks of a working
// installation are made on that program and its prefix instead.
#include "VUKTestDesktop.h"
#include "VUKTestPaths.h"
#include "VUKTestService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    bool finished = false;
    int exitCode = -1;
    QString output; // standard output and error, interleaved; or why it did not start
};

ProcessRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessRun result;
    if (!process.waitForStarted(30'000)) {
        result.output = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return result;
    }
    result.finished = process.waitForFinished(240'000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// The environment a user's session gives an installed program: nothing that
// points it at this build tree's libraries or resources.
QProcessEnvironment userEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VUK_RESOURCE_DIR"));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    return environment;
}

class VUKInstallTest : public testing::Test {
protected:
    // Installs the build tree into <temporary>/installed and moves that to
    // <temporary>/moved, the prefix of the program under test.
    void installAndMove()
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString installed = m_folder.filePath(QStringLiteral("installed"));
        const ProcessRun install = run(QStringLiteral(VUK_CMAKE_COMMAND),
            {QStringLiteral("--install"), VUKTestPaths::build(), QStringLiteral("--prefix"), installed},
            QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(install.finished && install.exitCode == 0) << install.output.toStdString();
        m_prefix = m_folder.filePath(QStringLiteral("moved"));
        ASSERT_TRUE(QDir().rename(installed, m_prefix));
    }

    // The prefix of the program VUK_INSTALLED_PROGRAM names, else a fresh
    // installation's.
    void useInstalledProgram()
    {
        const QString given = qEnvironmentVariable("VUK_INSTALLED_PROGRAM");
        if (given.isEmpty())
            return installAndMove();
        ASSERT_TRUE(QFileInfo(given).isExecutable()) << given.toStdString();
        ASSERT_EQ(QFileInfo(given).fileName(), QStringLiteral("quorvik"));
        m_prefix = QDir::cleanPath(QFileInfo(given).absolutePath() + QStringLiteral("/.."));
    }

    QString program() const { return m_prefix + QStringLiteral("/bin/quorvik"); }
    QString share(const QString &path) const { return m_prefix + QStringLiteral("/share/") + path; }

    QTemporaryDir m_folder;
    QString m_prefix;
};

} // namespace

// Every library of the project the program loads is the one installed beside
// it (through its RUNPATH, relative to the program), none is missing, and
// none comes from the build tree.
TEST_F(VUKInstallTest, TheProgramLoadsItsLibrariesFromItsOwnPrefix)
{
    ASSERT_NO_FATAL_FAILURE(useInstalledProgram());
    const QDir libraries(m_prefix + QStringLiteral("/lib/quorvik"));
    const QStringList installed = libraries.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    ASSERT_TRUE(installed.contains(QStringLiteral("libVUKPlatform.so"))) << installed.join(' ').toStdString();

    QProcessEnvironment environment = userEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    const ProcessRun trace = run(program(), {}, environment);
    ASSERT_TRUE(trace.finished && trace.exitCode == 0) << trace.output.toStdString();
    EXPECT_FALSE(trace.output.contains(QStringLiteral("not found"))) << trace.output.toStdString();

    // "\tlibVUKPlatform.so => /prefix/bin/../lib/quorvik/libVUKPlatform.so (0x...)"
    const QRegularExpression line(
        QStringLiteral(R"(^\s*(lib(?:VUK|Quorvik)\S*\.so)\s+=>\s+(\S+))"), QRegularExpression::MultilineOption);
    QStringList loaded;
    for (auto it = line.globalMatch(trace.output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        loaded.append(match.captured(1));
        EXPECT_EQ(QFileInfo(match.captured(2)).canonicalFilePath(),
            QFileInfo(libraries.filePath(match.captured(1))).canonicalFilePath())
            << match.captured(0).toStdString();
    }
    loaded.sort();
    // Exactly what is installed: no library is left out, none is installed for nothing.
    EXPECT_EQ(loaded, installed) << trace.output.toStdString();
}

// The program's own start-and-quit test (the built program's, label
// QuorvikApp), run against the installed program: it signs in to the local
// service, shows its main window, whose class its desktop entry names, and
// quits with exit code 0.
TEST_F(VUKInstallTest, TheInstalledProgramSignsInShowsItsMainWindowAndQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(useInstalledProgram());
    QProcessEnvironment environment = userEnvironment();
    environment.insert(QStringLiteral("VUK_QUORVIK_PROGRAM"), program());
    const ProcessRun test = run(VUKTestPaths::build(QStringLiteral(VUK_PROGRAM_TESTS)),
        {QStringLiteral(
            "--gtest_filter=VUKProgramTest.StartsAgainstTheDemonstrationServiceShowsItsWindowAndQuitsCleanly")},
        environment);
    EXPECT_TRUE(test.finished && test.exitCode == 0) << test.output.toStdString();
    // A filter that matches nothing passes too: the test must have run.
    EXPECT_TRUE(test.output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << test.output.toStdString();
}

// Without its resource folder the installed program says which folder is
// missing, on its standard error and in a message window, and goes no
// further: no sign-in window, no request to the service. It does not fall back
// on the build tree's resources.
TEST_F(VUKInstallTest, WithoutItsResourceFolderItSaysWhichAndGoesNoFurther)
{
    ASSERT_NO_FATAL_FAILURE(installAndMove());
    const QString resources = share(QStringLiteral("quorvik"));
    ASSERT_TRUE(QDir(resources).removeRecursively());

    QString error;
    const auto service = VUKTestService::start({false, QString(), true}, &error);
    ASSERT_NE(service, nullptr) << error.toStdString();
    QProcessEnvironment environment = userEnvironment();
    environment.insert(QStringLiteral("QUORVIK_SERVICE_URL"), service->keyingServiceUrl());
    environment.insert(QStringLiteral("QUORVIK_STATS_SERVICE_URL"), service->statisticsServiceUrl());
    QProcess quorvik;
    quorvik.setProcessEnvironment(environment);
    quorvik.start(program(), {});
    ASSERT_TRUE(quorvik.waitForStarted(30'000));

    const auto message = VUKTestDesktop::waitFor(quorvik, QStringLiteral("Quorvik"));
    EXPECT_TRUE(message) << "no message window";
    EXPECT_FALSE(VUKTestDesktop::find(QStringLiteral("Sign In")));
    // The message waits for the user; end the program without it.
    quorvik.kill();
    ASSERT_TRUE(quorvik.waitForFinished(30'000));

    const QString said = QString::fromUtf8(quorvik.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("\"%1\"").arg(QDir::cleanPath(resources)))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Info.plist"))) << said.toStdString();
    EXPECT_TRUE(service->calls().isEmpty()) << service->calls().join(' ').toStdString();
}

// The desktop entry and the AppStream metadata pass their validators, and
// what they name is installed: the program, the entry, the icon at every size.
TEST_F(VUKInstallTest, TheDesktopEntryAndItsMetadataAreValidAndNameWhatIsInstalled)
{
    ASSERT_NO_FATAL_FAILURE(useInstalledProgram());
    const QString entry = share(QStringLiteral("applications/quorvik.desktop"));
    const QString metadata = share(QStringLiteral("metainfo/org.quorvik.Quorvik.metainfo.xml"));

    const ProcessRun entryCheck
        = run(QStringLiteral("desktop-file-validate"), {entry}, QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(entryCheck.finished && entryCheck.exitCode == 0) << entryCheck.output.toStdString();
    EXPECT_TRUE(entryCheck.output.trimmed().isEmpty()) << "not even a hint: " << entryCheck.output.toStdString();
    const ProcessRun metadataCheck = run(QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), metadata}, QProcessEnvironment::systemEnvironment());
    EXPECT_TRUE(metadataCheck.finished && metadataCheck.exitCode == 0) << metadataCheck.output.toStdString();

    EXPECT_EQ(VUKTestDesktop::desktopEntryValue(entry, QStringLiteral("Exec")), QFileInfo(program()).fileName());
    QFile metadataFile(metadata);
    ASSERT_TRUE(metadataFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(metadataFile.readAll().contains("<launchable type=\"desktop-id\">quorvik.desktop</launchable>"));

    const QString icon = VUKTestDesktop::desktopEntryValue(entry, QStringLiteral("Icon"));
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_TRUE(QFileInfo(share(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(icon))).isFile());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = share(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
        const QImage picture(file);
        EXPECT_EQ(picture.size(), QSize(size, size)) << file.toStdString();
    }
}
