/*
 * Runs an outside program to its end, feeding it bytes and collecting its exit code and both
 * outputs; Python code goes the same way as a -c argument.
 */
#include "VUKOnlineTestTools.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace VUKOnlineTestTools {

Run run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return result;
    }
    process.write(input);
    // Signals end of input; a program that reads to the end would otherwise wait until the limit
    // below.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not end";
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1, as a failed start does, so it never looks like exit code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

Run python(const QString &code, const QStringList &arguments, const QByteArray &input)
{
    return run(QStringLiteral(VUK_PYTHON3_EXECUTABLE), QStringList{QStringLiteral("-c"), code} + arguments, input);
}

} // namespace VUKOnlineTestTools
