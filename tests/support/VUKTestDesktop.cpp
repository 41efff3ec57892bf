#include "VUKTestDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace VUKTestDesktop {

std::optional<Window> find(const QString &title)
{
    QProcess windows;
    windows.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!windows.waitForFinished(10'000))
        return std::nullopt;
    // A line of the tree: 0x1e00006 "(2) Kesmora - Quorvik": ("quorvik" "Quorvik")  1280x1024+0+0  +0+0
    const QRegularExpression line(QStringLiteral(R"re("((?:\(\d+\) )?%1)":\s*\("([^"]*)"\s+"([^"]*)"\))re")
                                      .arg(QRegularExpression::escape(title)));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(windows.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return Window{match.captured(1), match.captured(2), match.captured(3)};
}

std::optional<Window> waitFor(const QProcess &program, const QString &title)
{
    const QDeadlineTimer deadline(60'000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        if (auto window = find(title))
            return window;
        QThread::msleep(200);
    }
    return std::nullopt;
}

QString desktopEntryValue(const QString &file, const QString &key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    for (const QByteArray &raw : entry.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    }
    return {};
}

} // namespace VUKTestDesktop
