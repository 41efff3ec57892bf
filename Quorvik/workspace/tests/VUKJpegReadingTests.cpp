#include "VUKJpegDecoder.h"
#include "VUKJpegStructure.h"

#include "VUKPageImageReader.h"
#include "VUKTestImages.h"
#include "VUKTestJpeg.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A file that hands out at most `piece` bytes a read, as a pipe or a network
// file system may: every boundary between two reads falls somewhere new.
class PiecewiseFile : public QBuffer {
public:
    PiecewiseFile(const QByteArray &bytes, qint64 piece) : m_bytes(bytes), m_piece(piece)
    {
        setBuffer(&m_bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return QBuffer::readData(data, std::min(maxSize, m_piece)); }

private:
    QByteArray m_bytes;
    qint64 m_piece;
};

enum class Decoding { Picture, Refused, NotAsked };

// The walk and the decoder read a file a slice at a time; a marker, a
// stuffed byte, a restart or a segment split between two reads is read as
// in one piece, and a file that ends early is damaged however it arrives.
TEST(VUKJpegReadingTest, AFileReadInPiecesOfAnySizeIsJudgedAndDecodedAsInOnePiece)
{
    const QImage colour = VUKTestImages::page(320, 240);
    using VUKTestJpeg::encode;
    const QByteArray restarts = encode(colour, {.restartRows = 1});
    const QByteArray progressive = encode(colour, {.progressive = true});
    const std::vector<qsizetype> progressiveScans = VUKTestJpeg::scanStarts(progressive);
    ASSERT_GE(progressiveScans.size(), 4u);
    const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\0\0", 16) + QByteArray(3000, 'x');

    const struct {
        const char *name; // the fault when the row fails
        QByteArray bytes;
        bool whole;
        Decoding decoding;
    } cases[] = {
        {"a JPEG with restart markers was refused", restarts, true, Decoding::Picture},
        {"a progressive JPEG was refused", progressive, true, Decoding::Picture},
        {"a JPEG of one scan per component was refused", encode(colour, {.scanPerComponent = true}), true,
            Decoding::Picture},
        {"a grey JPEG was refused", encode(colour.convertToFormat(QImage::Format_Grayscale8)), true, Decoding::Picture},
        {"a JPEG with an EXIF segment was refused", encode(colour, {.app1 = exif}), true, Decoding::Picture},
        {"a JPEG with fill bytes and more after its end was refused", restarts + QByteArray(100, '\xFF') + "trailer",
            true, Decoding::Picture},
        {"a progressive JPEG cut between two scans and closed was taken",
            VUKTestJpeg::closedAt(progressive, progressiveScans[3]), false, Decoding::NotAsked},
        {"a JPEG cut inside its data was taken", restarts.left(restarts.size() * 2 / 3), false, Decoding::Refused},
        {"a JPEG cut inside a segment was taken", progressive.left(progressiveScans[1] + 3), false, Decoding::Refused},
        {"a JPEG with overwritten data was decoded", VUKTestJpeg::overwritten(restarts, 64), true, Decoding::Refused},
    };
    for (const qint64 piece : {1, 2, 3, 7, 4093, 1 << 20}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", read " << piece << " bytes at a time");
            PiecewiseFile walked(c.bytes, piece);
            EXPECT_EQ(!VUKJpegStructure::damage(walked), c.whole);
            if (c.decoding == Decoding::NotAsked)
                continue;
            PiecewiseFile decoded(c.bytes, piece);
            const VUKJpegDecoder::Result result
                = VUKJpegDecoder::decode(decoded, VUKPageImageReader::JpegWorkingMemoryLimitBytes);
            if (c.decoding == Decoding::Refused) {
                EXPECT_TRUE(result.image.isNull());
                EXPECT_FALSE(result.failure.isEmpty());
                continue;
            }
            PiecewiseFile inOnePiece(c.bytes, c.bytes.size());
            const QImage expected
                = VUKJpegDecoder::decode(inOnePiece, VUKPageImageReader::JpegWorkingMemoryLimitBytes).image;
            ASSERT_EQ(expected.size(), colour.size());
            EXPECT_TRUE(result.image == expected);
        }
    }
}

} // namespace
