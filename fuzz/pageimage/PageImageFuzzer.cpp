// A page image file of arbitrary bytes. Beyond not crashing: the header's
// size and the decoded page agree with the reader's limits, a page is never
// empty and always of one of the two formats the views draw, and a refusal
// always says why.
#include "VUKPageImageReader.h"

#include "VUKError.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The image plugins are found through an application object.
    static int argc = 1;
    static char name[] = "pageimage_fuzzer";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();

    VUKError sizeError;
    const std::optional<QSizeF> units = VUKPageImageReader::unitSizeOfFile(path, &sizeError);
    if (units ? !(units->width() > 0 && units->height() > 0) : sizeError.isNull())
        __builtin_trap();
    VUKError error;
    const std::optional<VUKPageImage> page = VUKPageImageReader::read(path, &error);
    if (!page) {
        if (error.isNull())
            __builtin_trap();
        return 0;
    }
    const QImage &pixels = page->pixels();
    if (pixels.isNull() || (pixels.format() != QImage::Format_Grayscale8 && pixels.format() != QImage::Format_RGB32)
        || std::int64_t(pixels.width()) * pixels.height() * 4 > VUKPageImageReader::AllocationLimitBytes
        || !(page->unitSize().width() > 0 && page->unitSize().height() > 0))
        __builtin_trap();
    return 0;
}
