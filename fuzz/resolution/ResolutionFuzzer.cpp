// The resolution a page image's header records, read from arbitrary bytes.
// Beyond not crashing or reading past the data: an answer lies within the
// accepted range, and the file reader gives the same answer as the memory
// reader for the same bytes.
#include "VUKImageFileResolution.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QSizeF> dpi = VUKImageFileResolution::dotsPerInch(bytes);
    if (dpi) {
        for (const double value : {dpi->width(), dpi->height()}) {
            if (!(value >= VUKImageFileResolution::MinimumDpi && value <= VUKImageFileResolution::MaximumDpi))
                __builtin_trap();
        }
    }

    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    if (VUKImageFileResolution::dotsPerInchOfFile(path) != dpi)
        __builtin_trap();
    return 0;
}
