#pragma once

#include <QHash>
#include <QString>

#include <optional>

// A strings table: the text form `"key" = "value";` with /* */ and // comments
// and the escapes \" \\ \n \t \r \uXXXX and \UXXXX. Unquoted keys and values of
// letters, digits and "_.-" are accepted too.
class VUKStringsTable {
public:
    // Parses `text`; nothing (and the line of the fault in `errorLine`) when it
    // is not a well-formed table.
    static std::optional<VUKStringsTable> parse(const QString &text, int *errorLine = nullptr);
    static std::optional<VUKStringsTable> fromFile(const QString &path, int *errorLine = nullptr);

    bool contains(const QString &key) const { return m_entries.contains(key); }
    // The value, or a null string when the key is missing.
    QString value(const QString &key) const { return m_entries.value(key); }
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, QString> m_entries;
};
