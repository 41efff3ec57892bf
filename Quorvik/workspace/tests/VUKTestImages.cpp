/*
 * Builds image bytes and pictures in memory and puts them on disk for tests. Raw samples from
 * noise can be wrapped by pgm or ppm and stored by write, while a picture from page goes through
 * writeImage and Qt's encoder. Both writers throw on failure, so a test does not go on without its
 * file.
 */
#include "VUKTestImages.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <stdexcept>

namespace VUKTestImages {

QByteArray pgm(int width, int height, const std::vector<std::uint8_t> &samples)
{
    QByteArray bytes = QStringLiteral("P5\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
    // The header takes the sizes on trust: the caller must pass width * height samples, or three
    // times as many in ppm.
    bytes.append(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size()));
    return bytes;
}

QByteArray ppm(int width, int height, const std::vector<std::uint8_t> &rgb)
{
    QByteArray bytes = QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
    bytes.append(reinterpret_cast<const char *>(rgb.data()), qsizetype(rgb.size()));
    return bytes;
}

std::vector<std::uint8_t> noise(std::size_t count, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(count);
    // The + 1 gives seed 0 a state of 1; xorshift would stay at zero forever.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t &byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = std::uint8_t(state >> 7);
    }
    return bytes;
}

QString write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test image");
    return path;
}

QString writeImage(
    const QString &folder, const QString &name, const QImage &image, const char *format, double dotsPerInch)
{
    QImage copy = image;
    // PNG and the like count in metres: 72 / 0.0254 is 2834.6, rounded to 2835.
    const int dotsPerMeter = int(dotsPerInch / 0.0254 + 0.5);
    copy.setDotsPerMeterX(dotsPerMeter);
    copy.setDotsPerMeterY(dotsPerMeter);
    const QString path = QDir(folder).filePath(name);
    QImageWriter writer(path, format);
    if (!writer.write(copy))
        throw std::runtime_error("cannot write a test image: " + writer.errorString().toStdString());
    return path;
}

QImage page(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Bars fill the first 8 of every 40 rows, at columns 16 to 47 of every 48.
            const bool bar = (y / 8) % 5 == 0 && (x / 16) % 3 != 0;
            row[x] = bar ? qRgb(30, 30, 40) : qRgb(180 + x * 60 / width, 170 + y * 60 / height, 150);
        }
    }
    return image;
}

} // namespace VUKTestImages
