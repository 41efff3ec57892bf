// The keying workspace's look-ups on generated dictionaries. Targets:
// BM_WordCheck (one look-up in 500,000 words) under 10 us; BM_DictionaryLoad
// of 200,000 plain words at most 1.5 times BM_DictionarySaxParse (libxml2's
// streaming SAX2 pass over the same file with empty handlers), and the
// encrypted load adding no more than BM_AesDecrypt of the same bytes;
// BM_PickList (200,000 words, limit 10) under 30 ms; BM_RecentWord (one recorded word) under 5 ms. The
// baselines run in the same program: BM_WordCheckScan (the case-insensitive
// scan the index replaces), BM_PickListRawPcre2 (PCRE2 machine code over the
// same words) and BM_RecentWordFileWrite (writing the same file alone;
// BM_RecentWordDurableFileWrite forces it to the disk first, as the files of
// the user's work are, to show why a cache file is not).
#include "VUKBenchmarkMain.h"
#include "VUKBenchmarkWords.h"
#include "VUKBlockCipher.h"
#include "VUKDictionaryKeyProvider.h"
#include "VUKDictionaryStore.h"
#include "VUKSafeSave.h"
#include "VUKSaxFloor.h"
#include "VUKValidator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/evp.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

const QByteArray kKey = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const QByteArray kIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

QByteArray dictionaryXml(const QStringList &words)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dictionary>\n";
    for (const QString &word : words)
        xml += "  <Word>" + word.toUtf8() + "</Word>\n";
    return xml + "</Dictionary>\n";
}

QByteArray encrypt(QByteArray plain)
{
    while (plain.size() % 16 != 0)
        plain.append(' ');
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    int written = 0, last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(kKey.data()),
        reinterpret_cast<const unsigned char *>(kIv.data()));
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char *>(out.data()), &written,
        reinterpret_cast<const unsigned char *>(plain.data()), int(plain.size()));
    EVP_EncryptFinal_ex(context, reinterpret_cast<unsigned char *>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(context);
    out.truncate(written + last);
    return out;
}

// The generated files, made once for the whole run.
struct Fixtures {
    QTemporaryDir folder;
    QStringList small = VUKBenchmarkWords(200000);
    QStringList large = VUKBenchmarkWords(500000);
    QByteArray smallXml = dictionaryXml(small);
    QByteArray smallEncrypted = encrypt(smallXml);

    Fixtures()
    {
        write("plain/small.dic", smallXml);
        write("plain/large.dic", dictionaryXml(large));
        write("encrypted/small.dic", smallEncrypted);
    }

    void write(const QString &name, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(folder.filePath(name)).absolutePath());
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
    }

    QString path(const QString &name) const { return folder.filePath(name); }
};

Fixtures &fixtures()
{
    static Fixtures made;
    return made;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_WordCheck(benchmark::State &state)
{
    VUKValidator validator;
    validator.setDictionaryPath(fixtures().path("plain"));
    const QStringList &words = fixtures().large;
    if (!validator.isDictionaryNamed("large", words.at(123456).toUpper())
        || validator.isDictionaryNamed("large", "Nosuchword")) {
        state.SkipWithError("the dictionary does not answer as it should");
        return;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        // Every other probe is a word in another letter case, every other one no word.
        const QString &word = words.at((i * 7919) % words.size());
        benchmark::DoNotOptimize(validator.isDictionaryNamed("large", i % 2 ? word.toLower() : word + u'x'));
        ++i;
    }
}

void BM_WordCheckScan(benchmark::State &state)
{
    const QStringList &words = fixtures().large;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString probe = words.at((i * 7919) % words.size()) + u'x';
        bool found = false;
        for (const QString &word : words)
            found = found || word.compare(probe, Qt::CaseInsensitive) == 0;
        benchmark::DoNotOptimize(found);
        ++i;
    }
}

// The floor of loading: libxml2's streaming SAX2 pass over the file with
// handlers that do nothing.
void BM_DictionarySaxParse(benchmark::State &state)
{
    const std::string path = QFile::encodeName(fixtures().path("plain/small.dic")).toStdString();
    for (auto _ : state) {
        if (!VUKSaxFloor::parseFile(path)) {
            state.SkipWithError("the dictionary is not well-formed");
            return;
        }
    }
}

void loadDictionary(benchmark::State &state, const QString &folder, const VUKDictionaryKeyProvider *key)
{
    VUKDictionaryStore store;
    store.setDictionaryPath(fixtures().path(folder));
    store.setUserDictionaryPath(fixtures().path(folder));
    store.setKeyProvider(key);
    for (auto _ : state) {
        store.loadWordList("small", true);
        if (store.wordList("small")->size() != fixtures().small.size()) {
            state.SkipWithError("the dictionary did not load whole");
            return;
        }
    }
}

void BM_DictionaryLoad(benchmark::State &state)
{
    loadDictionary(state, "plain", nullptr);
}

void BM_DictionaryLoadEncrypted(benchmark::State &state)
{
    const VUKFixedDictionaryKeyProvider key(kKey, kIv);
    loadDictionary(state, "encrypted", &key);
}

// The thread's processor time in seconds: on a shared machine the wall
// clock also counts the time other programs had the processor.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The load and the bare pass taken turn about, so that both meet the same
// machine: the counter "ratio" is the median of load time / pass time over
// the turns, in the thread's processor time (the target is 1.5 at most).
void BM_DictionaryLoadOverSaxParse(benchmark::State &state)
{
    VUKDictionaryStore store;
    store.setDictionaryPath(fixtures().path("plain"));
    store.setUserDictionaryPath(fixtures().path("plain"));
    const std::string path = QFile::encodeName(fixtures().path("plain/small.dic")).toStdString();
    std::vector<double> ratios;
    for (auto _ : state) {
        const double start = threadSeconds();
        const bool parsed = VUKSaxFloor::parseFile(path);
        const double middle = threadSeconds();
        store.loadWordList("small", true);
        const double end = threadSeconds();
        if (!parsed || store.wordList("small")->size() != fixtures().small.size()) {
            state.SkipWithError("the dictionary did not load whole");
            return;
        }
        ratios.push_back((end - middle) / (middle - start));
    }
    std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}

void BM_AesDecrypt(benchmark::State &state)
{
    const QString path = fixtures().path("encrypted/small.dic");
    for (auto _ : state) {
        // As the dictionary reader does: the file's bytes read, then decrypted in place.
        state.PauseTiming();
        QByteArray encrypted = readAll(path);
        state.ResumeTiming();
        const std::optional<QByteArray> plain = VUKBlockCipher::decryptAes128Cbc(std::move(encrypted), kKey, kIv);
        if (!plain || !plain->startsWith("<?xml")) {
            state.SkipWithError("decryption failed");
            return;
        }
    }
}

// A typed text that matches fewer than ten words, so the whole list is read.
const QString kTyped = QStringLiteral("j?ha*ertsl?");

void BM_PickList(benchmark::State &state)
{
    VUKValidator validator;
    validator.setDictionaryPath(fixtures().path("plain"));
    if (validator.matchesForPattern(kTyped, "small", 10, true, false).isEmpty()) {
        state.SkipWithError("the pick list is empty");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(validator.matchesForPattern(kTyped, "small", 10, true, false));
}

void BM_PickListRawPcre2(benchmark::State &state)
{
    std::vector<std::string> words;
    for (const QString &word : fixtures().small)
        words.push_back(word.toStdString());
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::string pattern = "\\A(?:j.ha.*?ertsl.)\\z";
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
        PCRE2_UTF | PCRE2_CASELESS, &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data *data = pcre2_match_data_create_from_pattern(code, nullptr);
    for (auto _ : state) {
        int matched = 0;
        for (const std::string &word : words) {
            if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(word.data()), word.size(), 0, 0, data, nullptr) > 0
                && ++matched == 10)
                break;
        }
        if (matched == 0) {
            state.SkipWithError("nothing matched");
            break;
        }
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

// A validator whose recent words file holds twenty words of four dictionaries.
void recordWords(VUKValidator &validator)
{
    validator.setRecentlyUsedCachePath(fixtures().path("cache/vcmru.bin"));
    for (int i = 0; i < 20; ++i) {
        for (const char *dictionary : {"surnames", "givennames", "towns", "counties"})
            validator.addRecentlyUsedWord(QStringLiteral("Word%1").arg(i), dictionary);
    }
}

void BM_RecentWord(benchmark::State &state)
{
    VUKValidator validator;
    recordWords(validator);
    int i = 0;
    for (auto _ : state)
        validator.addRecentlyUsedWord(QStringLiteral("Typed%1").arg(i++ % 40), "surnames");
    if (validator.mostRecentStringsForPattern("typed", "surnames", 1, false, false).isEmpty())
        state.SkipWithError("the word was not recorded");
}

// Writing the same bytes alone: as the recent words are written, and as the
// files of the user's work are (forced to the disk first).
void writeRecentWordsFile(benchmark::State &state, bool durable)
{
    const QString path = fixtures().path("cache/vcmru.bin");
    if (!QFileInfo::exists(path)) {
        VUKValidator validator;
        recordWords(validator);
    }
    const QByteArray contents = readAll(path);
    if (contents.isEmpty()) {
        state.SkipWithError("no recent words file to write again");
        return;
    }
    for (auto _ : state) {
        if (!(durable ? VUKSafeSave::write(path, contents) : VUKSafeSave::writeCache(path, contents))) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
}

void BM_RecentWordFileWrite(benchmark::State &state)
{
    writeRecentWordsFile(state, false);
}

void BM_RecentWordDurableFileWrite(benchmark::State &state)
{
    writeRecentWordsFile(state, true);
}

} // namespace

BENCHMARK(BM_WordCheck);
BENCHMARK(BM_WordCheckScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionarySaxParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryLoadEncrypted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryLoadOverSaxParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AesDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickListRawPcre2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecentWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecentWordFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecentWordDurableFileWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return VUKRunBenchmarks(argc, argv, [] { fixtures(); });
}
