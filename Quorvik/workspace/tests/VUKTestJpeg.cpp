/*
 * Drives libjpeg directly to turn a picture into JPEG bytes in memory, then finds or damages parts
 * of such bytes. The scan offsets from scanStarts feed scanDataStart, which steps over the scan
 * header, and overwritten uses both to spoil coded data while the headers stay intact.
 */
#include "VUKTestJpeg.h"

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

#include <cstdlib>

namespace VUKTestJpeg {

QByteArray encode(const QImage &image, const Options &options)
{
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage rgb = grey ? image : image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // a fixture libjpeg refuses ends the test program
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows this buffer with malloc; it belongs to the caller, who frees it
    // below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : options.cmyk ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are derived from in_color_space, so that must be set first; the calls after
    // this one override them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.cmyk)
        jpeg_set_colorspace(&info, JCS_YCCK); // with the Adobe marker, as Adobe writes it
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.restart_in_rows = options.restartRows;
    // libjpeg keeps a pointer to the script, not a copy, so it must outlive the compression.
    static jpeg_scan_info separateScans[3];
    if (options.scanPerComponent && !grey && !options.cmyk) {
        for (int c = 0; c < 3; ++c)
            separateScans[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
        // Set after the progressive script, which it replaces when both options are on.
        // Coefficients 0 to 63 in one go make each scan sequential.
        info.scan_info = separateScans;
        info.num_scans = 3;
    }
    jpeg_start_compress(&info, TRUE);
    // Extra markers are accepted only between the start of compression and the first row.
    if (!options.app1.isEmpty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(options.app1.constData()),
            unsigned(options.app1.size()));
    }
    std::vector<JSAMPLE> row(std::size_t(image.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const uchar *source = rgb.constScanLine(int(info.next_scanline));
        JSAMPROW line = const_cast<JSAMPROW>(source);
        if (options.cmyk && !grey) {
            // Adobe's inverted CMYK: a sample is 255 where no ink is, so the
            // RGB values are the CMY samples and black is 255 throughout.
            for (int x = 0; x < image.width(); ++x) {
                row[4 * x] = source[3 * x];
                row[4 * x + 1] = source[3 * x + 1];
                row[4 * x + 2] = source[3 * x + 2];
                row[4 * x + 3] = 255;
            }
            line = row.data();
        }
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

std::vector<qsizetype> scanStarts(const QByteArray &jpeg)
{
    std::vector<qsizetype> starts;
    // Coded data follows an FF byte with 00 or a restart marker, so this pair does not arise
    // inside it.
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        starts.push_back(at);
    return starts;
}

qsizetype scanDataStart(const QByteArray &jpeg, qsizetype scan)
{
    // The big-endian length counts its own two bytes but not the marker: with three components it
    // is 12, so the data begins at scan + 14.
    return scan + 2 + (std::uint8_t(jpeg[scan + 2]) << 8 | std::uint8_t(jpeg[scan + 3]));
}

QByteArray closedAt(const QByteArray &jpeg, qsizetype at)
{
    return jpeg.left(at) + QByteArray("\xFF\xD9", 2);
}

QByteArray overwritten(const QByteArray &jpeg, qsizetype count)
{
    // The file must hold at least one scan, as front() needs an element.
    const qsizetype start = scanDataStart(jpeg, scanStarts(jpeg).front());
    QByteArray bytes = jpeg;
    // The last two bytes, the end-of-image marker, are left out of the span.
    const qsizetype middle = start + (bytes.size() - 2 - start) / 2;
    for (qsizetype i = 0; i < count; ++i)
        bytes[middle + i] = char((i * 37 + 11) & 0x7F);
    return bytes;
}

} // namespace VUKTestJpeg
