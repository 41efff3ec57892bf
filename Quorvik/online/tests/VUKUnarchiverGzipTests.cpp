/*
 * Checks that a gzip member is unpacked in full or not at all. Members come from zlib or Python,
 * are damaged where a case needs it, and go to the extractor, which writes a file, or to the
 * in-memory inflater, which takes an optional cap on the output. The file tests first put old
 * content at the destination, so a failure can be told by that content still being there. The
 * parameter table pairs each input with the bytes expected, or with none where extraction must
 * fail.
 */
#include "VUKOnlineTestTools.h"
#include "VUKSafeSave.h"
#include "VUKTestEnvironment.h"
#include "VUKTestFiles.h"
#include "VUKUnarchiver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>

namespace {

const QByteArray oldContent = "the configuration already in place\n";

// A gzip member of `content` made by zlib's own writer; with `extra`, the
// header carries that FEXTRA field.
QByteArray gzip(const QByteArray &content, const QByteArray &extra = {})
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS (15) makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    gz_header header{};
    // zlib keeps a pointer to these bytes and reads them only when deflate writes the header, so
    // the copy has to outlive that call. It also gives the non-const pointer that gz_header wants.
    QByteArray extraCopy = extra;
    if (!extra.isEmpty()) {
        header.extra = reinterpret_cast<Bytef *>(extraCopy.data());
        header.extra_len = uInt(extraCopy.size());
        // Has to come after deflateInit2 and before the first deflate, which writes the header.
        deflateSetHeader(&stream, &header);
    }
    // The one deflate call below must finish the whole stream, so the buffer is sized for the
    // worst case, with room for the header and the extra field.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size())) + 64 + extra.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Python's gzip writer, with the original file name in the header (FNAME);
// made once (a run of Python costs seconds on a busy machine).
QByteArray pythonGzipWithName(const QByteArray &content)
{
    static QHash<QByteArray, QByteArray> made;
    if (made.contains(content))
        return made.value(content);
    const auto result = VUKOnlineTestTools::python(
        QStringLiteral("import gzip, io, sys\n"
                       "data = sys.stdin.buffer.read()\n"
                       "buffer = io.BytesIO()\n"
                       "with gzip.GzipFile(filename='Project_config.xml', mode='wb', fileobj=buffer, mtime=0) as f:\n"
                       "    f.write(data)\n"
                       "sys.stdout.buffer.write(buffer.getvalue())\n"),
        {}, content);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    made.insert(content, result.output);
    return result.output;
}

// Random letters compress badly, so the stream stays large. The text differs on each call, so a
// test must keep the result to compare against it.
QByteArray randomText(qsizetype size)
{
    QByteArray text(size, '\0');
    auto *generator = QRandomGenerator::global();
    for (char &c : text)
        c = char('a' + generator->bounded(26));
    return text;
}

QByteArray crcBroken(QByteArray data)
{
    // A gzip member ends with the CRC-32 and then the length, four bytes each, so the eighth byte
    // from the end is the first of the CRC. An XOR with a nonzero value is certain to change it.
    data[data.size() - 8] = char(data[data.size() - 8] ^ 0x55);
    return data;
}

struct GzipCase {
    const char *fault;
    // A function rather than bytes, so that the input, and any run of Python behind it, is made
    // only when the test runs.
    std::function<QByteArray()> data;
    // None: the extraction must fail and leave the old file.
    std::optional<QByteArray> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GzipCase; it makes a failure show the case's text instead of raw bytes.
void PrintTo(const GzipCase &c, std::ostream *os)
{
    *os << c.fault;
}

const QByteArray sample = "<config version=\"3\"><value name=\"dictionary\" value=\"Surnames\"/></config>\n";

class VUKUnarchiverGzipTest : public testing::TestWithParam<GzipCase> { };

TEST_P(VUKUnarchiverGzipTest, WritesOnlyACompleteIntactMember)
{
    const GzipCase &c = GetParam();
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("Project_config.xml"));
    ASSERT_TRUE(VUKTestFiles::writeFile(path, oldContent));

    const bool extracted = VUKUnarchiver::extractFromData(c.data(), path);

    if (c.expected) {
        EXPECT_TRUE(extracted);
        EXPECT_EQ(VUKTestFiles::contentsOf(path), *c.expected);
    } else {
        EXPECT_FALSE(extracted);
        EXPECT_EQ(VUKTestFiles::contentsOf(path), oldContent);
    }
    // No temporary file is left beside it.
    EXPECT_EQ(VUKTestFiles::entriesOf(VUKTestEnvironment::homePath()).filter(QStringLiteral("Project_")).size(), 1);
}

// The two sizes aim at the edges of the output buffer, 32000 and its double. Their cases append
// four zero bytes, so input is left over when the member ends, and the last four bytes of the data
// read as 0 instead of the true length.
const QByteArray exactBuffer = randomText(32000);
const QByteArray twoBuffers = randomText(64000);

// The cuts follow the gzip layout. Ten bytes are just the fixed header; chopping 8 removes exactly
// the trailer and leaves a complete deflate stream; chopping 12 also takes the last 4 bytes of
// that stream.
INSTANTIATE_TEST_SUITE_P(Cases, VUKUnarchiverGzipTest,
    testing::Values(GzipCase{"ten bytes are too few", [] { return gzip(sample).left(10); }, std::nullopt},
        GzipCase{"a method byte other than deflate",
            [] {
                QByteArray data = gzip(sample);
                // The third byte names the compression method, and 8 is deflate. The two magic
                // bytes before it stay valid, so the method alone is wrong.
                data[2] = 0x09;
                return data;
            },
            std::nullopt},
        GzipCase{"not gzip at all", [] { return QByteArray("<config version=\"3\"/>\n"); }, std::nullopt},
        GzipCase{"a file name in the header is skipped", [] { return pythonGzipWithName(sample); }, sample},
        GzipCase{"an extra field in the header is skipped", [] { return gzip(sample, "XY\x04\0abcd"); }, sample},
        GzipCase{"an empty member gives an empty file", [] { return gzip({}); }, QByteArray()},
        GzipCase{"garbage after the member is ignored", [] { return gzip(sample) + "garbage!"; }, sample},
        GzipCase{"a truncated stream", [] { return gzip(sample).chopped(12); }, std::nullopt},
        GzipCase{"a stream without its trailer", [] { return gzip(sample).chopped(8); }, std::nullopt},
        GzipCase{"a CRC-32 that does not match", [] { return crcBroken(gzip(sample)); }, std::nullopt},
        GzipCase{"a length that does not match",
            [] {
                QByteArray data = gzip(sample);
                // The fourth byte from the end is the lowest of the little-endian length: the 73
                // bytes of the sample are now declared as 74.
                data[data.size() - 4] = char(data[data.size() - 4] + 1);
                return data;
            },
            std::nullopt},
        GzipCase{"output ending exactly at the first buffer's end",
            [] { return gzip(exactBuffer) + QByteArray(4, '\0'); }, exactBuffer},
        GzipCase{"output ending exactly where the buffer doubled",
            [] { return gzip(twoBuffers) + QByteArray(4, '\0'); }, twoBuffers}),
    [](const testing::TestParamInfo<GzipCase> &info) {
        // Test names may hold only letters, digits and underscores, so the rest is dropped: "not
        // gzip at all" becomes "notgzipatall". Two cases must not become equal this way, as names
        // have to be unique.
        std::string name;
        for (const char *c = info.param.fault; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST(VUKUnarchiverGzip, OutputPastTheCapIsRefused)
{
    const QByteArray content(100000, 'z');
    const QByteArray data = gzip(content);
    // The cap is inclusive and counts the output: one byte short is refused, the exact size
    // passes, though the compressed input is far smaller than either.
    EXPECT_FALSE(VUKUnarchiver::inflatedData(data, 99999));
    const auto atCap = VUKUnarchiver::inflatedData(data, 100000);
    ASSERT_TRUE(atCap);
    EXPECT_EQ(*atCap, content);
}

TEST(VUKUnarchiverGzip, ALyingLengthInTheTrailerDoesNotMatter)
{
    // A stream of 300 kB whose data ends with 4 bytes claiming almost 4 GB.
    const QByteArray content = randomText(300000);
    // Read as little-endian, the four bytes give 0xFEFFFFFF, or 4278190079. The member's own
    // trailer before them is intact, so the result must be complete.
    const auto result = VUKUnarchiver::inflatedData(gzip(content) + QByteArray("\xff\xff\xff\xfe"));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, content);
}

// The disk takes part of a slice, then refuses the rest: the failure is the
// disk's, with its reason, not a member that did not inflate.
TEST(VUKUnarchiverGzip, AFailedWriteReportsFailureAndKeepsTheOldFile)
{
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("Surnames.dic"));
    ASSERT_TRUE(VUKTestFiles::writeFile(path, oldContent));
    const QByteArray content = randomText(200000);
    VUKError error;
    {
        // The member is built in memory, so the limit bears on the file being written: 200000
        // bytes against 100000 allowed. The block ends the limit object's life before the checks.
        VUKTestFiles::FileSizeLimit limit(100000);
        EXPECT_FALSE(VUKUnarchiver::extractFromData(gzip(content), path, &error));
    }
    EXPECT_TRUE(VUKSafeSave::isFileSystemFailure(error));
    // EFBIG is what a write past the file size limit reports. Without an underlying error the 0
    // fails the check instead of reading through nothing.
    EXPECT_EQ(error.underlyingError() ? error.underlyingError()->code() : 0, EFBIG);
    EXPECT_EQ(VUKTestFiles::contentsOf(path), oldContent);
}

} // namespace
