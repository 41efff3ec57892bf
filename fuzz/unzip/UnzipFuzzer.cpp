#include "VUKUnarchiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Writes the bytes as an archive file, extracts it into a fresh folder inside
// a fresh parent, and checks that the parent holds nothing but that folder
// and that no entry's temporary file is left anywhere in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir root;
    if (!root.isValid())
        return 0;
    const QString parent = root.filePath(QStringLiteral("run"));
    QDir(parent).removeRecursively();
    QDir().mkpath(parent + QStringLiteral("/out"));
    const QString archive = root.filePath(QStringLiteral("input.zip"));
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    if (auto unarchiver = VUKUnarchiver::unarchiverWithPath(archive)) {
        unarchiver->totalNumberOfFiles();
        unarchiver->totalNumberOfBytes();
        unarchiver->unarchiveFileTo(parent + QStringLiteral("/out"));
        unarchiver->extractFirstFileToFile(parent + QStringLiteral("/out/first"));
    }
    // No temporary file of an entry is left, refused or not.
    QDirIterator tree(
        parent, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (tree.hasNext()) {
        if (tree.next().contains(QStringLiteral("/.unzip.")))
            __builtin_trap();
    }
    const QStringList beside
        = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (beside != QStringList{QStringLiteral("out")})
        __builtin_trap();
    if (!QDir(root.path())
             .entryList({QStringLiteral("*")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
             .filter(QStringLiteral("evil"))
             .isEmpty())
        __builtin_trap();
    return 0;
}
