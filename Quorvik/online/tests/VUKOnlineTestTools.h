#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Outside programs that check our files independently: Python's standard
// library and the openssl command.
namespace VUKOnlineTestTools {

struct Run {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs `program` with `arguments`, feeding `input`; fails the test when it
// cannot be started or does not end in time.
Run run(const QString &program, const QStringList &arguments, const QByteArray &input = {});

// Runs the Python code with the arguments (sys.argv[1:]).
Run python(const QString &code, const QStringList &arguments = {}, const QByteArray &input = {});

// The lower-case hexadecimal form openssl's -K and -iv take.
inline QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace VUKOnlineTestTools
