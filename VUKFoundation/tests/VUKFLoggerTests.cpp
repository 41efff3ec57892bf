/*
 * Tests log entries and the logger that writes them. Entries are checked first on their own, for
 * their line format and type letter. The logger tests then choose file and level through
 * environment variables, which have to be set before the logger is made, and read the file back to
 * see which lines arrived. Where output goes to standard error, a capture object redirects the
 * process's descriptor to a file for a while and puts it back.
 */
#include "VUKFConstants.h"
#include "VUKFLogEntry.h"
#include "VUKFLogger.h"
#include "VUKTestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Month names are expected in English; identityPattern() inserts them for %2.
const char *const monthPattern = "(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)";

// "[pid][thread][dd Mon yyyy HH:mm:ss]" of an entry made by this process.
QString identityPattern()
{
    // The process number must be this process's own, while the thread is left open as digits,
    // because entries also come from other threads.
    return QStringLiteral("\\[%1\\]\\[\\d+\\]\\[\\d\\d %2 \\d{4} \\d\\d:\\d\\d:\\d\\d\\]")
        .arg(QString::number(::getpid()), QLatin1String(monthPattern));
}

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the last newline, so the list's size is the
    // number of lines written. A file that cannot be opened gives an empty list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The text after " : " of each line.
QStringList textsOf(const QStringList &lines)
{
    QStringList texts;
    // The first " : " ends the prefix: the colons in the time and before the line number have no
    // spaces around them. The 3 skips the separator itself.
    for (const QString &line : lines)
        texts.append(line.mid(line.indexOf(QStringLiteral(" : ")) + 3));
    return texts;
}

class VUKFLoggerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The constants' values serve as the names of the environment variables. The level is
        // cleared as well, so that one set outside the tests cannot filter entries.
        m_logFile = VUKTestEnvironment::homePath() + QStringLiteral("/vuk.log");
        qputenv(kVUKFLogFileKey.toLatin1().constData(), QFile::encodeName(m_logFile));
        qunsetenv(kVUKFLogLevelKey.toLatin1().constData());
    }

    void TearDown() override
    {
        qunsetenv(kVUKFLogFileKey.toLatin1().constData());
        qunsetenv(kVUKFLogLevelKey.toLatin1().constData());
    }

    static void setLevel(const char *level) { qputenv(kVUKFLogLevelKey.toLatin1().constData(), level); }

    QString m_logFile;
};

// Sends standard error to a file while it lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString &path) : m_path(path)
    {
        // Text still buffered belongs to the old target and must leave before the descriptor
        // changes. The duplicate keeps that target open for restore().
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    QString finish()
    {
        // Restoring first flushes what is still buffered into the file, so the text read next is
        // complete.
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    void restore()
    {
        // finish() and the destructor both come here; -1 marks the work as done, so a second call
        // cannot close a descriptor number that may since have been reused.
        if (m_saved < 0)
            return;
        // Flushes while the descriptor still leads to the file; after dup2 the buffered text would
        // go to the restored target.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QString m_path;
    int m_saved = -1;
};

} // namespace

TEST(VUKFLogEntryTest, FormatsFileAndPlainEntries)
{
    // The text holds %1 and %@ to show that it is written as it stands, not used as a format, and
    // letters outside ASCII to check the encoding.
    const VUKFLogEntry entry(
        "/src/quorvik/VUKFoundation/VUKFKeychain.cpp", 42, 1, QString::fromUtf8("gr\xC3\xBC\xC3\x9F %1 %@"));
    EXPECT_EQ(entry.fileName(), QStringLiteral("VUKFKeychain.cpp"));
    EXPECT_EQ(entry.threadIdentifier(), std::uint64_t(::gettid()));
    const QString fileLine = QString::fromUtf8(entry.formattedLine());
    const QString expected = QStringLiteral("^E ") + identityPattern() + QStringLiteral(" VUKFKeychain\\.cpp:42 : ")
        + QRegularExpression::escape(entry.text()) + QStringLiteral("\\n$");
    EXPECT_TRUE(QRegularExpression(expected).match(fileLine).hasMatch()) << fileLine.toStdString();

    // An entry made from text alone has no file name and starts with "*", although its type is 0,
    // which gives "C" in an entry with a file.
    const VUKFLogEntry plain(QStringLiteral("Logging started..."));
    EXPECT_TRUE(plain.fileName().isNull());
    EXPECT_EQ(plain.type(), 0);
    const QString plainLine = QString::fromUtf8(plain.formattedLine());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\* %1 : Logging started\\.\\.\\.\\n$").arg(identityPattern()))
                    .match(plainLine)
                    .hasMatch())
        << plainLine.toStdString();

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(plain.writeToStream(buffer));
    EXPECT_EQ(buffer.data(), plain.formattedLine());
}

TEST(VUKFLogEntryTest, TypeLetters)
{
    // Types outside 0 to 5, whether negative or large, take the letter D.
    const std::pair<std::int32_t, char> cases[]
        = {{0, 'C'}, {1, 'E'}, {2, 'W'}, {3, 'T'}, {4, 'I'}, {5, 'D'}, {-1, 'D'}, {1000, 'D'}};
    for (const auto &[type, letter] : cases) {
        const VUKFLogEntry entry("a.cpp", 1, type, QStringLiteral("x"));
        EXPECT_EQ(entry.typeLetter(), QChar(letter)) << type;
        EXPECT_TRUE(entry.formattedLine().startsWith(QByteArray(1, letter) + " [")) << type;
    }
}

TEST_F(VUKFLoggerTest, LevelChoosesTheTypesWritten)
{
    struct Case {
        const char *level; // null: unset
        std::int64_t expectedLevel;
        QString passed; // the letters of the types 0 to 5 written
    };
    // Level 1 passes types 0 to 2, level 2 adds type 3, and level 3 passes all six, as do 0 and
    // -1. The number is read from the start of the text, past spaces: "2 and more" is 2, and
    // "verbose", without a number, is 0.
    const Case cases[] = {
        {nullptr, 0, QStringLiteral("CEWTID")},
        {"0", 0, QStringLiteral("CEWTID")},
        {"1", 1, QStringLiteral("CEW")},
        {" 2 ", 2, QStringLiteral("CEWT")},
        {"2 and more", 2, QStringLiteral("CEWT")},
        {"3", 3, QStringLiteral("CEWTID")},
        {"-1", -1, QStringLiteral("CEWTID")},
        {"verbose", 0, QStringLiteral("CEWTID")},
    };
    for (const Case &c : cases) {
        // The logger appends, so lines of the previous case would otherwise be counted in this
        // one.
        QFile::remove(m_logFile);
        if (c.level)
            setLevel(c.level);
        else
            qunsetenv(kVUKFLogLevelKey.toLatin1().constData());

        VUKFLogger logger;
        EXPECT_EQ(logger.level(), c.expectedLevel) << c.level;
        for (std::int32_t type = 0; type <= 5; ++type)
            logger.logEntry(VUKFLogEntry("a.cpp", 7, type, QStringLiteral("type %1").arg(type)));
        // Goes past the level check that logEntry() makes, so this type 5 entry appears even at
        // level 1.
        logger.writeLogEntry(VUKFLogEntry("a.cpp", 8, 5, QStringLiteral("always")));

        QString letters;
        // The file is read while the logger still exists, so each entry must have reached it by
        // the time its call returns.
        const QStringList lines = linesOf(m_logFile);
        // Leaves out the header and the final "always" line. At level 1 the file has five lines,
        // and mid(1, 3) keeps those of C, E and W.
        for (const QString &line : lines.mid(1, lines.size() - 2))
            letters.append(line.at(0));
        EXPECT_EQ(letters, c.passed) << c.level;
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" : Logging started..."))) << c.level;
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("a.cpp:8 : always"))) << "written whatever the level";
    }
}

TEST_F(VUKFLoggerTest, CreatesTheFileAppendsAndEndsWithTheFooter)
{
    EXPECT_FALSE(QFileInfo::exists(m_logFile));
    {
        VUKFLogger logger;
        EXPECT_EQ(logger.file(), m_logFile);
        // A logger made directly does not become the shared one.
        EXPECT_EQ(VUKFLogger::sharedLogger(), nullptr);
        logger.logEntry(VUKFLogEntry(__FILE__, __LINE__, 4, QStringLiteral("first run")));
        // Writes the footer. The second logger is destroyed without this call, and the expected
        // texts below end without a footer.
        logger.invalidate();
    }
    {
        VUKFLogger logger;
        logger.logEntry(VUKFLogEntry(QStringLiteral("second run")));
    }
    EXPECT_EQ(textsOf(linesOf(m_logFile)),
        (QStringList{QStringLiteral("Logging started..."), QStringLiteral("first run"),
            QStringLiteral("Logging finished."), QStringLiteral("Logging started..."), QStringLiteral("second run")}));
    EXPECT_TRUE(linesOf(m_logFile).value(1).startsWith(QStringLiteral("I [")));
    EXPECT_TRUE(linesOf(m_logFile).value(1).contains(QStringLiteral("] VUKFLoggerTests.cpp:")));

    qunsetenv(kVUKFLogFileKey.toLatin1().constData());
    StandardErrorCapture capture(VUKTestEnvironment::homePath() + QStringLiteral("/stderr.txt"));
    // With no file variable the logger falls back to standard error. The temporary logger writes
    // its header there, which the capture has to be in place to catch.
    EXPECT_EQ(VUKFLogger().file(), QStringLiteral("/dev/stderr"));
    EXPECT_TRUE(capture.finish().endsWith(QStringLiteral(" : Logging started...\n")));
}

TEST_F(VUKFLoggerTest, ReportsWhatItCannotWriteOnStandardError)
{
    const QString unreachable = VUKTestEnvironment::homePath() + QStringLiteral("/missing/vuk.log");
    struct Case {
        QString file;
        QString message;
    };
    // The first file lies in a folder that does not exist, so opening fails. /dev/full can be
    // opened, but writing to it fails as on a full disk. That message is matched only up to "0x",
    // since the address after it varies.
    const Case cases[] = {
        {unreachable, QStringLiteral("VUK: Cannot create stream for log file %1\n").arg(unreachable)},
        {QStringLiteral("/dev/full"), QStringLiteral("VUK: Cannot write to stream 0x")},
    };
    for (const Case &c : cases) {
        qputenv(kVUKFLogFileKey.toLatin1().constData(), QFile::encodeName(c.file));
        StandardErrorCapture capture(VUKTestEnvironment::homePath() + QStringLiteral("/stderr.txt"));
        {
            VUKFLogger logger;
            logger.logEntry(VUKFLogEntry(QStringLiteral("lost")));
        }
        const QString errors = capture.finish();
        // Two messages mean that the logger tries again for the entry after failing on the header.
        EXPECT_EQ(errors.count(c.message), 2) << "header and entry: " << errors.toStdString();
    }
    // The logger must not create the missing folder to reach its file.
    EXPECT_FALSE(QFileInfo::exists(unreachable));
}

TEST_F(VUKFLoggerTest, EntriesFromSeveralThreadsStayWhole)
{
    constexpr int threads = 4;
    constexpr int entriesPerThread = 200;
    {
        VUKFLogger logger;
        std::vector<std::thread> writers;
        for (int writer = 0; writer < threads; ++writer)
            writers.emplace_back([&logger, writer] {
                // The entry's number is also passed as its line number, which lets the pattern
                // below check each line against itself.
                for (int entry = 0; entry < entriesPerThread; ++entry)
                    logger.logEntry(
                        VUKFLogEntry("w.cpp", entry, 3, QStringLiteral("writer %1 entry %2").arg(writer).arg(entry)));
            });
        // All writers must end before the logger they refer to goes out of scope.
        for (std::thread &writer : writers)
            writer.join();
    }
    const QStringList lines = linesOf(m_logFile);
    // One header and 4 * 200 entries make 801 lines; there is no footer, as invalidate() is not
    // called.
    ASSERT_EQ(lines.size(), 1 + threads * entriesPerThread);
    // \1 repeats the line number caught earlier, so "w.cpp:17 : writer 2 entry 17" matches, while
    // a line mixed from two entries with different numbers does not.
    const QRegularExpression whole(
        QStringLiteral("^T %1 w\\.cpp:(\\d+) : writer \\d entry \\1$").arg(identityPattern()));
    for (const QString &line : lines.mid(1))
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}
