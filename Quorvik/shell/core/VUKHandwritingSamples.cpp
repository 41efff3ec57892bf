/*
 * Reads the index line by line and keeps, in file order, the entries whose name, letters and
 * picture pass the checks.
 */
#include "VUKHandwritingSamples.h"

#include "VUKFPathProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QList<VUKHandwritingSamples::Sample> VUKHandwritingSamples::samplesInFolder(const QString &folder)
{
    QList<Sample> samples;
    QFile index(QDir(folder).filePath(QStringLiteral("samples.txt")));
    if (!index.open(QIODevice::ReadOnly))
        return samples;
    const QString text = QString::fromUtf8(index.readAll());
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        // Without a tab the position is -1, so left() and mid(0) both yield the whole line; the
        // test of `tab` below drops it.
        const QString name = line.left(tab);
        const QString letters = line.mid(tab + 1).trimmed();
        if (tab < 0 || !VUKFPathProvider::isValidPathComponent(name) || letters.isEmpty())
            continue;
        const QString picture = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (QFileInfo(picture).isFile())
            samples.append({letters, picture});
    }
    return samples;
}
