#include "VUKTestDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace VUKTestDesktop {

namespace {

QString run(const QStringList &arguments)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), arguments);
    if (!xwininfo.waitForFinished(10'000))
        return {};
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

} // namespace

std::optional<Window> find(const QString &title)
{
    // A line of the tree: 0x1e00006 "(2) Kesmora - Quorvik": ("quorvik" "Quorvik")  1280x1024+0+0  +0+0
    // The tree also lists windows that are not shown (hidden, or gone in a
    // program that has not told the display yet): only a viewable one counts.
    const QRegularExpression line(
        QStringLiteral(R"re((0x[0-9a-f]+) "((?:\(\d+\) )?%1)":\s*\("([^"]*)"\s+"([^"]*)"\))re")
            .arg(QRegularExpression::escape(title)));
    const QString tree = run({QStringLiteral("-root"), QStringLiteral("-tree")});
    for (QRegularExpressionMatchIterator matches = line.globalMatch(tree); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (run({QStringLiteral("-id"), match.captured(1)}).contains(QStringLiteral("Map State: IsViewable")))
            return Window{match.captured(2), match.captured(3), match.captured(4)};
    }
    return std::nullopt;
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
