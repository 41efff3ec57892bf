#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

class QIODevice;

// Decodes a JPEG page with libjpeg itself, so that damaged data is known as
// damaged. libjpeg decodes past corrupt entropy-coded data (a file cut
// short and closed with an end-of-image marker, bytes overwritten), filling
// the rest with grey, and only warns; Qt's image reader drops those
// warnings. Here a warning that the picture's data is corrupt ends the
// decoding as damaged; warnings about what is no part of the picture (an
// unknown JFIF revision, an ICC profile or Adobe transform code it cannot
// read, a byte or two of padding before the end-of-image marker, which some
// encoders write) do not. Damage that leaves data libjpeg can decode without
// a warning cannot be told from a picture: JPEG carries no checksum. Files whose structure is incomplete are
// VUKJpegStructure's to refuse.
//
// One-component pictures come out as Format_Grayscale8, the others as
// Format_RGB32 (CMYK and YCCK ones as Adobe writes them, inverted). The EXIF
// orientation is not applied. libjpeg's own working memory (a progressive
// picture's coefficients) is held to `memoryLimit` bytes; the decoded
// picture is the caller's to have judged by its size before. The file is
// read from the device's present position a slice at a time, never held
// whole; a file that ends before its end-of-image marker is damaged.
class VUKJpegDecoder {
public:
    struct Result {
        QImage image; // null when the file could not be decoded
        QString failure; // why, in libjpeg's words
    };

    static Result decode(QIODevice &file, std::int64_t memoryLimit);
};
