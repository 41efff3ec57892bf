#include "VUKJpegDecoder.h"

#include <QIODevice>
#include <QtEndian>

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

#include <jerror.h> // after jpeglib.h, whose configuration says which messages exist

#include <vector>

namespace {

// libjpeg's error manager, and where its failure jumps to: libjpeg is C and
// ends a decoding by longjmp from inside its own calls.
struct ErrorManager {
    jpeg_error_mgr manager; // first: libjpeg sees only this
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

ErrorManager &errorsOf(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager *>(info->err);
}

[[noreturn]] void stopDecoding(j_common_ptr info)
{
    ErrorManager &errors = errorsOf(info);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

constexpr int EndOfImage = 0xD9;
// Bytes left over before the end-of-image marker that some encoders write
// as padding into otherwise whole pictures (libjpeg warns of them as
// extraneous); a picture whose data was damaged leaves more, or none.
constexpr int PaddingBeforeEnd = 2;

// The warnings that say the picture's own data is corrupt or cut short.
bool saysDataIsDamaged(const jpeg_error_mgr &warning)
{
    switch (warning.msg_code) {
    case JWRN_EXTRANEOUS_DATA: return warning.msg_parm.i[1] != EndOfImage || warning.msg_parm.i[0] > PaddingBeforeEnd;
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL: return true;
    default: return false;
    }
}

// Warnings (level -1) about the data end the decoding; other warnings and
// trace messages are dropped, and nothing goes to standard error.
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0 && saysDataIsDamaged(*info->err))
        stopDecoding(info);
}

void outputNothing(j_common_ptr)
{
}

// The file handed to libjpeg a slice at a time (libjpeg's source manager),
// so that no copy of the whole file is held beside the picture. The slice's
// memory is the caller's.
struct Source {
    jpeg_source_mgr manager; // first: libjpeg sees only this
    QIODevice *file;
    JOCTET *slice;
    std::size_t sliceSize;
};

constexpr std::size_t DecodeSliceBytes = 64 * 1024;

boolean fillSlice(j_decompress_ptr info)
{
    Source &source = *reinterpret_cast<Source *>(info->src);
    const qint64 got = source.file->read(reinterpret_cast<char *>(source.slice), qint64(source.sliceSize));
    if (got <= 0) {
        // As libjpeg's own sources do: a warning (which ends the decoding
        // here), then an end-of-image marker in place of the missing data.
        static const JOCTET end[] = {0xFF, JPEG_EOI};
        WARNMS(info, JWRN_JPEG_EOF);
        source.manager.next_input_byte = end;
        source.manager.bytes_in_buffer = sizeof end;
        return TRUE;
    }
    source.manager.next_input_byte = source.slice;
    source.manager.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void skipBytes(j_decompress_ptr info, long count)
{
    jpeg_source_mgr &manager = *info->src;
    if (count <= 0)
        return;
    while (std::size_t(count) > manager.bytes_in_buffer) {
        count -= long(manager.bytes_in_buffer);
        (*manager.fill_input_buffer)(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= std::size_t(count);
}

void sourceUnused(j_decompress_ptr)
{
}

// QImage::Format_RGB32 in memory: 0xFFRRGGBB as a native 32-bit word.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

void cmykToRgb32(const JSAMPLE *cmyk, QRgb *out, JDIMENSION width)
{
    // Adobe writes CMYK inverted: a sample is 255 where no ink is.
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const int k = cmyk[3];
        out[x] = qRgb(k * cmyk[0] / 255, k * cmyk[1] / 255, k * cmyk[2] / 255);
    }
}

// Decodes into `image`. Nothing here may need destroying when libjpeg jumps
// back to the start: every object with a destructor lives in the caller.
bool decodeInto(
    jpeg_decompress_struct &info, ErrorManager &errors, Source &source, std::int64_t memoryLimit, QImage &image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(memoryLimit);
    info.src = &source.manager;
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : Rgb32Space;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height),
        info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "There is no memory for a picture of %u x %u pixels.",
            info.output_width, info.output_height);
        return false;
    }
    JSAMPARRAY cmykRow = cmyk
        ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4, 1)
        : nullptr;
    while (info.output_scanline < info.output_height) {
        uchar *line = image.scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? cmykRow[0] : line;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            std::snprintf(errors.message, sizeof errors.message, "The picture's data ends early.");
            return false;
        }
        if (cmyk)
            cmykToRgb32(cmykRow[0], reinterpret_cast<QRgb *>(line), info.output_width);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

VUKJpegDecoder::Result VUKJpegDecoder::decode(QIODevice &file, std::int64_t memoryLimit)
{
    Result result;
    ErrorManager errors{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stopDecoding;
    errors.manager.emit_message = emitMessage;
    errors.manager.output_message = outputNothing;
    std::vector<JOCTET> slice(DecodeSliceBytes);
    Source source{{}, &file, slice.data(), slice.size()};
    source.manager.init_source = sourceUnused;
    source.manager.fill_input_buffer = fillSlice;
    source.manager.skip_input_data = skipBytes;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = sourceUnused;
    if (!decodeInto(info, errors, source, memoryLimit, result.image)) {
        result.image = QImage();
        result.failure = QString::fromLatin1(errors.message);
    }
    jpeg_destroy_decompress(&info);
    return result;
}
