#include "VUKPageImageReader.h"

#include "VUKImageFileResolution.h"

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

// Whether the JPEG stream in `file` runs to its end-of-image marker. Qt's
// decoder takes a stream cut short for a whole picture, the missing part
// grey; so a file is walked marker by marker (entropy-coded data byte by
// byte, past stuffed bytes and restart markers) before it is decoded.
bool isCompleteJpeg(QIODevice &file)
{
    enum class State { Marker, MarkerType, Length1, Length2, Skip, Entropy, EntropyMarker };
    State state = State::Marker;
    bool inScan = false; // the segment being skipped is a scan header
    std::int64_t skip = 0;
    int length = 0;
    char buffer[64 * 1024];
    if (file.read(buffer, 2) != 2 || std::uint8_t(buffer[0]) != 0xFF || std::uint8_t(buffer[1]) != 0xD8)
        return false;
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got <= 0)
            return false; // the end came before the end-of-image marker
        for (qint64 i = 0; i < got; ++i) {
            const std::uint8_t byte = std::uint8_t(buffer[i]);
            switch (state) {
            case State::Marker:
                // Bytes between segments are tolerated, as decoders do.
                if (byte == 0xFF)
                    state = State::MarkerType;
                break;
            case State::MarkerType:
            case State::EntropyMarker:
                if (byte == 0xFF)
                    break; // fill byte
                if (state == State::EntropyMarker && (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7))) {
                    state = State::Entropy; // a stuffed byte or a restart marker: still the scan's data
                    break;
                }
                if (byte == 0xD9)
                    return true;
                if (byte == 0x01 || (byte >= 0xD0 && byte <= 0xD8)) {
                    state = State::Marker; // markers without a length
                    break;
                }
                inScan = byte == 0xDA;
                state = State::Length1;
                break;
            case State::Length1:
                length = byte << 8;
                state = State::Length2;
                break;
            case State::Length2:
                length |= byte;
                if (length < 2)
                    return false;
                skip = length - 2;
                state = skip > 0 ? State::Skip : (inScan ? State::Entropy : State::Marker);
                break;
            case State::Skip: {
                const qint64 taken = std::min<qint64>(skip, got - i);
                skip -= taken;
                i += taken - 1;
                if (skip == 0)
                    state = inScan ? State::Entropy : State::Marker;
                break;
            }
            case State::Entropy:
                if (byte == 0xFF)
                    state = State::EntropyMarker;
                break;
            }
        }
    }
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
    // A JPEG cut short is damaged, not a picture with a grey end; known
    // before a byte of it is decoded.
    if (reader.format() == "jpeg") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !isCompleteJpeg(file)) {
            VUKSetError(error,
                pageError(DecodingFailed, path, QStringLiteral("The picture's data ends before the picture does.")));
            return std::nullopt;
        }
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull() || !isSizeAcceptable(decoded.size())) {
        VUKSetError(error, pageError(DecodingFailed, path, reader.errorString()));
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
