#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// Page image fixtures written by the tests themselves.
namespace VUKTestImages {

// A binary PGM (P5) of 8-bit grey samples, row by row.
QByteArray pgm(int width, int height, const std::vector<std::uint8_t> &samples);
// A binary PPM (P6) of RGB triples, row by row.
QByteArray ppm(int width, int height, const std::vector<std::uint8_t> &rgb);
// Deterministic pseudo-random bytes.
std::vector<std::uint8_t> noise(std::size_t count, std::uint32_t seed);

// Writes `bytes` to `folder`/`name` and answers the path.
QString write(const QString &folder, const QString &name, const QByteArray &bytes);
// Writes `image` in `format` ("jpeg", "tiff", "png") with `dotsPerInch` recorded.
QString writeImage(
    const QString &folder, const QString &name, const QImage &image, const char *format, double dotsPerInch = 72);
// A colour test page: a gradient with some dark text-like bars.
QImage page(int width, int height);

} // namespace VUKTestImages
