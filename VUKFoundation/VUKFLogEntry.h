#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

class QIODevice;

// One line of the file logger, with the process, thread and local time taken
// when it is made:
//
//   E [pid][thread][05 Mar 2024 14:03:59] VUKFile.cpp:42 : text
//   * [pid][thread][05 Mar 2024 14:03:59] : text          (plain text)
//
// Types 0 to 4 show as C, E, W, T and I, any other type as D. The month is
// always written in English, whatever the locale.
class VUKFLogEntry {
public:
    // `file` is a source path in UTF-8; its last component names the entry.
    VUKFLogEntry(const char *file, std::uint32_t line, std::int32_t type, const QString &text);
    // A plain-text entry: no file name, type 0.
    explicit VUKFLogEntry(const QString &text);

    const QString &fileName() const { return m_fileName; } // null for plain text
    std::uint64_t line() const { return m_line; }
    std::int64_t type() const { return m_type; }
    const QString &text() const { return m_text; }
    std::int64_t processIdentifier() const { return m_processIdentifier; }
    std::uint64_t threadIdentifier() const { return m_threadIdentifier; }
    const QString &dateTime() const { return m_dateTime; }

    QChar typeLetter() const;
    // The line with its line feed, as UTF-8.
    QByteArray formattedLine() const;
    // Writes the line; false when not all of it could be written.
    bool writeToStream(QIODevice &stream) const;

private:
    QString m_fileName;
    std::uint64_t m_line = 0;
    std::int64_t m_type = 0;
    QString m_text;
    std::int64_t m_processIdentifier = 0;
    std::uint64_t m_threadIdentifier = 0;
    QString m_dateTime;
};
