// online_bench: unpacking a 50 MB gzip dictionary in fixed slices against
// zlib inflating the same member into one slice (target: at most 1.3x), and
// decrypting a 10 MB dictionary against one EVP decryption of the same bytes.
#include "VUKBenchmarkMain.h"
#include "VUKDictionaryKey.h"
#include "VUKUnarchiver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// A dictionary-like text: one word a line, drawn from a small alphabet of
// syllables, so that it compresses about as well as a real word list.
QByteArray dictionaryText(qsizetype size)
{
    static const char *const syllables[] = {"an", "ber", "cla", "dor", "en", "fitz", "gar", "hol", "in", "jo", "kel",
        "lan", "mac", "ner", "ols", "pet", "qui", "ros", "ste", "tur", "ul", "van", "wil", "son"};
    QByteArray text;
    text.reserve(size + 32);
    QRandomGenerator generator(42);
    while (text.size() < size) {
        const int count = 2 + int(generator.bounded(3));
        for (int i = 0; i < count; ++i)
            text.append(syllables[generator.bounded(int(std::size(syllables)))]);
        text.append('\n');
    }
    text.truncate(size);
    return text;
}

QByteArray gzipped(const QByteArray &content)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size())) + 64), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

struct Fixture {
    QByteArray dictionary = dictionaryText(50 * 1024 * 1024);
    QByteArray packed = gzipped(dictionary);
    QByteArray key = QByteArray("0123456789abcdef");
    QByteArray vector = QByteArray("fedcba9876543210");
    QByteArray encrypted;

    Fixture()
    {
        // 10 MB encrypted with the same cipher the service uses.
        const QByteArray plain = dictionary.left(10 * 1024 * 1024);
        encrypted.resize(plain.size());
        EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
        int produced = 0;
        EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr,
            reinterpret_cast<const unsigned char *>(key.constData()),
            reinterpret_cast<const unsigned char *>(vector.constData()));
        EVP_CIPHER_CTX_set_padding(context, 0);
        EVP_EncryptUpdate(context, reinterpret_cast<unsigned char *>(encrypted.data()), &produced,
            reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
        EVP_CIPHER_CTX_free(context);
    }

    static Fixture &shared()
    {
        static Fixture fixture;
        return fixture;
    }
};

// Our unpacking: gzip mode with the trailer's checks and the size cap,
// handing the content on in fixed slices, as it goes to its file. The
// destination here takes each slice and keeps nothing, so that the case
// times the unpacking alone; the bytes are checked once, untimed.
void BM_Gunzip(benchmark::State &state)
{
    Fixture &f = Fixture::shared();
    const std::optional<QByteArray> whole = VUKUnarchiver::inflatedData(f.packed);
    if (!whole || *whole != f.dictionary) {
        state.SkipWithError("unpacking gave other bytes");
        return;
    }
    for (auto _ : state) {
        qsizetype received = 0;
        const bool unpacked = VUKUnarchiver::inflateInSlices(f.packed, [&received](const char *bytes, qsizetype size) {
            benchmark::DoNotOptimize(bytes);
            received += size;
            return true;
        });
        if (!unpacked || received != f.dictionary.size()) {
            state.SkipWithError("unpacking failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.dictionary.size());
}

// The baseline: zlib inflating the same member in gzip mode into one slice
// of the same size, used again and again (the fastest plain way: no buffer
// of the whole content to fault in).
void BM_ZlibInflateOnly(benchmark::State &state)
{
    Fixture &f = Fixture::shared();
    std::vector<Bytef> slice(std::size_t(VUKUnarchiver::SliceBytes));
    for (auto _ : state) {
        z_stream stream{};
        inflateInit2(&stream, 16 + MAX_WBITS);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(f.packed.constData()));
        stream.avail_in = uInt(f.packed.size());
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = slice.data();
            stream.avail_out = uInt(slice.size());
            result = inflate(&stream, Z_NO_FLUSH);
            benchmark::DoNotOptimize(slice.data());
        }
        inflateEnd(&stream);
        if (result != Z_STREAM_END || stream.total_out != uLong(f.dictionary.size())) {
            state.SkipWithError("inflate failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.dictionary.size());
}

void BM_DecryptDictionary(benchmark::State &state)
{
    Fixture &f = Fixture::shared();
    QByteArray plain;
    for (auto _ : state) {
        // The dictionary reader hands over the file's bytes it has just read.
        state.PauseTiming();
        QByteArray read(f.encrypted.constData(), f.encrypted.size());
        state.ResumeTiming();
        std::int64_t status = -1;
        plain = VUKDictionaryKey::decryptBlock(std::move(read), f.key, f.vector, &status);
        if (status != 0) {
            state.SkipWithError("decryption failed");
            return;
        }
    }
    if (plain != f.dictionary.left(f.encrypted.size()))
        state.SkipWithError("wrong bytes decrypted");
    state.SetBytesProcessed(state.iterations() * f.encrypted.size());
}

// The baseline: one EVP decryption of the same bytes into a ready buffer.
void BM_EvpDecryptOnly(benchmark::State &state)
{
    Fixture &f = Fixture::shared();
    // Filled before the timing, as above.
    QByteArray out(f.encrypted.size() + 16, '\0');
    for (auto _ : state) {
        EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
        int produced = 0;
        const bool ok = EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr,
                            reinterpret_cast<const unsigned char *>(f.key.constData()),
                            reinterpret_cast<const unsigned char *>(f.vector.constData()))
                == 1
            && EVP_CIPHER_CTX_set_padding(context, 0) == 1
            && EVP_DecryptUpdate(context, reinterpret_cast<unsigned char *>(out.data()), &produced,
                   reinterpret_cast<const unsigned char *>(f.encrypted.constData()), int(f.encrypted.size()))
                == 1;
        EVP_CIPHER_CTX_free(context);
        if (!ok) {
            state.SkipWithError("decryption failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (out.left(f.encrypted.size()) != f.dictionary.left(f.encrypted.size()))
        state.SkipWithError("wrong bytes decrypted");
    state.SetBytesProcessed(state.iterations() * f.encrypted.size());
}

BENCHMARK(BM_Gunzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibInflateOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecryptDictionary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EvpDecryptOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return VUKRunBenchmarks(argc, argv, [] { Fixture::shared(); });
}
