/*
 * Takes the process, thread and time when an entry is made and turns them into text only on
 * request, so a line written later still tells where it arose. The whole line goes to the stream
 * in one write.
 */
#include "VUKFLogEntry.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>

#include <unistd.h>

namespace {

QString currentDateTime()
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy HH:mm:ss"));
}

QString lastPathComponent(const char *path)
{
    const QString text = QString::fromUtf8(path);
    // Without a slash lastIndexOf gives -1, so the whole text is kept.
    return text.mid(text.lastIndexOf(u'/') + 1);
}

} // namespace

VUKFLogEntry::VUKFLogEntry(const char *file, std::uint32_t line, std::int32_t type, const QString &text)
    : m_fileName(file ? lastPathComponent(file) : QString()),
      m_line(line),
      m_type(type),
      m_text(text),
      m_processIdentifier(::getpid()),
      m_threadIdentifier(static_cast<std::uint64_t>(::gettid())),
      m_dateTime(currentDateTime())
{
}

VUKFLogEntry::VUKFLogEntry(const QString &text) : VUKFLogEntry(nullptr, 0, 0, text)
{
}

QChar VUKFLogEntry::typeLetter() const
{
    static constexpr char16_t letters[] = u"CEWTI";
    // The range is checked before indexing: type 1 gives E, while -1 and 5 give D.
    return m_type >= 0 && m_type < 5 ? QChar(letters[m_type]) : QChar(u'D');
}

QByteArray VUKFLogEntry::formattedLine() const
{
    const QString ids = QStringLiteral("[%1][%2][%3]")
                            .arg(QString::number(m_processIdentifier), QString::number(m_threadIdentifier), m_dateTime);
    if (m_fileName.isNull())
        return QStringLiteral("* %1 : %2\n").arg(ids, m_text).toUtf8();
    // One arg() call fills every place in a single pass, so a %1 inside the text stays as it is.
    return QStringLiteral("%1 %2 %3:%4 : %5\n")
        .arg(QString(typeLetter()), ids, m_fileName, QString::number(m_line), m_text)
        .toUtf8();
}

bool VUKFLogEntry::writeToStream(QIODevice &stream) const
{
    const QByteArray line = formattedLine();
    return stream.write(line) == line.size();
}
