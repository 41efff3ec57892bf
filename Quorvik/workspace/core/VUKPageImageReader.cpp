#include "VUKPageImageReader.h"

#include "VUKImageFileResolution.h"
#include "VUKJpegDecoder.h"
#include "VUKJpegStructure.h"

#include "VUKError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <mutex>

const QString VUKPageImageReader::ErrorDomain = QStringLiteral("VUKPageImageErrorDomain");

namespace {

constexpr double UnitsPerInch = 72;
constexpr int BytesPerDecodedPixel = 4;

VUKError pageError(std::int64_t code, const QString &path, const QString &reason)
{
    return VUKError::withDescription(VUKPageImageReader::ErrorDomain, code,
        QStringLiteral("The page image \"%1\" cannot be shown.").arg(QFileInfo(path).fileName()), reason)
        .setUserInfoValue(VUKError::FilePathKey, path);
}

} // namespace

void VUKPageImageReader::raiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(AllocationLimitBytes >> 20)); });
}

bool VUKPageImageReader::isSizeAcceptable(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0 || size.width() > MaximumSide || size.height() > MaximumSide)
        return false;
    return std::int64_t(size.width()) * size.height() * BytesPerDecodedPixel <= AllocationLimitBytes;
}

QSizeF VUKPageImageReader::unitSize(const QSize &pixels, const QString &path)
{
    const QSizeF dpi = VUKImageFileResolution::dotsPerInchOfFile(path).value_or(QSizeF(UnitsPerInch, UnitsPerInch));
    return QSizeF(pixels.width() * UnitsPerInch / dpi.width(), pixels.height() * UnitsPerInch / dpi.height());
}

std::optional<QSizeF> VUKPageImageReader::unitSizeOfFile(const QString &path, VUKError *error)
{
    QImageReader reader(path);
    if (!reader.canRead()) {
        VUKSetError(error, pageError(FileNotReadable, path, reader.errorString()));
        return std::nullopt;
    }
    const QSize size = reader.size();
    if (!isSizeAcceptable(size)) {
        VUKSetError(error,
            pageError(SizeRefused, path,
                QStringLiteral("The picture's size %1 × %2 is not accepted.").arg(size.width()).arg(size.height())));
        return std::nullopt;
    }
    return unitSize(size, path);
}

std::optional<VUKPageImage> VUKPageImageReader::read(const QString &path, VUKError *error)
{
    raiseAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        VUKSetError(error, pageError(FileNotReadable, path, reader.errorString()));
        return std::nullopt;
    }
    // Readers that cannot tell the size before decoding (size() invalid) are
    // left to the allocation limit.
    const QSize size = reader.size();
    if (size.isValid() && !isSizeAcceptable(size)) {
        VUKSetError(error,
            pageError(SizeRefused, path,
                QStringLiteral("The picture's size %1 × %2 is not accepted.").arg(size.width()).arg(size.height())));
        return std::nullopt;
    }
    QImage decoded;
    if (reader.format() == "jpeg") {
        std::optional<QImage> jpeg = readJpeg(path, error);
        if (!jpeg)
            return std::nullopt;
        decoded = std::move(*jpeg);
    } else if (!reader.read(&decoded) || decoded.isNull()) {
        VUKSetError(error, pageError(DecodingFailed, path, reader.errorString()));
        return std::nullopt;
    }
    if (!isSizeAcceptable(decoded.size())) {
        VUKSetError(error, pageError(DecodingFailed, path, QStringLiteral("The picture's size is not accepted.")));
        return std::nullopt;
    }
    QImage pixels = normalized(decoded);
    decoded = QImage(); // free the decoder's copy before the caller keeps ours
    if (pixels.isNull()) {
        VUKSetError(error, pageError(DecodingFailed, path, QStringLiteral("The picture could not be converted.")));
        return std::nullopt;
    }
    const QSizeF units = unitSize(pixels.size(), path);
    return VUKPageImage(std::move(pixels), units);
}

// A JPEG is decoded by our own decoder, which knows damaged data as damaged:
// a file cut short, or cut between scans, is refused before a byte of it is
// decoded, and corrupt data when the decoder meets it, never shown as a
// picture with grey or blurred parts.
//
// The file is walked, then decoded, through one open file a slice at a time.
// No copy of the whole file is held: one, freed after the picture was made,
// led the C library's allocator to hand every next picture memory touched
// for the first time, which made reading a page up to twice as slow. The
// program replaces a page by renaming a new file over it, which leaves the
// file open here as it was between the walk and the decoding.
std::optional<QImage> VUKPageImageReader::readJpeg(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        VUKSetError(error, pageError(FileNotReadable, path, file.errorString()));
        return std::nullopt;
    }
    if (const std::optional<QString> damage = VUKJpegStructure::damage(file)) {
        VUKSetError(error, pageError(DecodingFailed, path, *damage));
        return std::nullopt;
    }
    if (!file.seek(0)) {
        VUKSetError(error, pageError(FileNotReadable, path, file.errorString()));
        return std::nullopt;
    }
    VUKJpegDecoder::Result decoded = VUKJpegDecoder::decode(file, JpegWorkingMemoryLimitBytes);
    if (decoded.image.isNull()) {
        VUKSetError(error, pageError(DecodingFailed, path, decoded.failure));
        return std::nullopt;
    }
    return std::move(decoded.image);
}

QImage VUKPageImageReader::normalized(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32: return image;
    case QImage::Format_Grayscale16: return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        if (image.allGray() && !image.hasAlphaChannel())
            return image.convertToFormat(QImage::Format_Grayscale8);
        break;
    default: break;
    }
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // A translucent page is shown as it would be printed: over white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        return opaque;
    opaque.fill(Qt::white);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}
