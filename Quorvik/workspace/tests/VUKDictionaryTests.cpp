// Dictionary files: reading them, finding them, decrypting them, and the
// word and relation look-ups built on them.
#include "VUKBlockCipher.h"
#include "VUKDictionaryKeyProvider.h"
#include "VUKDictionaryParser.h"
#include "VUKDictionaryStore.h"
#include "VUKHostileXml.h"
#include "VUKValidator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both values are 16 bytes, the sizes AES-128 in CBC mode requires: a 128-bit key here and, on the
// next line, a starting vector as long as one cipher block.
const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kIv = QByteArray::fromHex("f0e0d0c0b0a090807060504030201000");

// ASSERT_TRUE needs a function that returns void; when it fails it leaves only this helper and the
// calling test runs on. Opening for writing truncates, so a second call with the same path
// replaces the file. QFile closes in its destructor, which puts the bytes on disk before the
// caller lets a validator look for them.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

// The words go into the XML as they are, without escaping, so callers pass text that holds no
// ampersand or angle bracket. The fixed parts take 66 bytes and each word adds 16 to its own
// length: a list of "Smith" alone is 87 bytes, a figure the block-size tests below depend on.
QByteArray plainList(std::initializer_list<const char *> words)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dictionary>\n";
    for (const char *word : words)
        xml += QByteArray("  <Word>") + word + "</Word>\n";
    return xml + "</Dictionary>\n";
}

// Encrypted by the openssl command (AES-128-CBC, no padding), after padding
// the text with spaces to whole blocks as the service's tool does.
QByteArray encryptedWithOpenssl(QByteArray plain, const QByteArray &key = kKey)
{
    // With -nopad the command accepts only whole 16-byte blocks. A list of "Hidden" is 88 bytes
    // and grows to 96; text that already fills its blocks gets nothing added.
    while (plain.size() % 16 != 0)
        plain.append(' ');
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        {QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"), QStringLiteral("-nopad"), QStringLiteral("-K"),
            QString::fromLatin1(key.toHex()), QStringLiteral("-iv"), QString::fromLatin1(kIv.toHex())});
    openssl.write(plain);
    // Closing the channel is what tells openssl that its input has ended. Without it the command
    // would go on waiting and the next line would use up its 30 seconds.
    openssl.closeWriteChannel();
    openssl.waitForFinished(30000);
    // EXPECT rather than ASSERT, because the function returns a value. The error text is printed,
    // so a machine without a working openssl command shows up here rather than as a puzzling
    // cipher result.
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return openssl.readAllStandardOutput();
}

std::optional<VUKDictionaryContents> parse(const QByteArray &xml, VUKError *error = nullptr)
{
    return VUKDictionaryParser::parseData(xml, error);
}

TEST(VUKDictionaryParser, PlainListsYieldTrimmedWords)
{
    // Every piece stands for one rule: spaces and line breaks around a word go, an entity and a
    // CDATA section become plain characters, and a word inside another element still counts. The
    // tab-only element and the white space around "Nested" must add no empty words, which leaves
    // five.
    const auto contents = parse("<Dictionary><w> Smith </w><w>O&apos;Brien</w><w><![CDATA[Mc&Kay]]></w>"
                                "<group>\n  <w>Nested</w>\n</group><w>\t</w><w>\n  Ünal\n</w></Dictionary>");
    ASSERT_TRUE(contents);
    EXPECT_FALSE(contents->isRelationList);
    EXPECT_EQ(contents->words.toStringList(),
        QStringList({"Smith", "O'Brien", "Mc&Kay", "Nested", QString::fromUtf8("Ünal")}));
    EXPECT_TRUE(contents->relationPairs.isEmpty());
}

TEST(VUKDictionaryParser, RelationListsYieldTheirAValuesAndPairs)
{
    // Only a B that directly follows its A makes a pair. "Salem" takes its first B and ignores
    // "Second"; "Lynn" comes after its B and "Reset" has another element in between, so both are
    // words without a pair. The empty A is no word, yet it still pairs with "NoA". Unlike plain
    // lists, the texts keep their outer spaces.
    const auto contents = parse("<Dictionary type=\"rel\">"
                                "<Rel><A> Boston </A><B>Suffolk</B></Rel>"
                                "<Rel>\n <A>Salem</A>\n <B> Essex </B>\n <B>Second</B></Rel>"
                                "<Rel><B>Lonely</B><A>Lynn</A></Rel>"
                                "<Rel><A>Reset</A><Note/><B>Lost</B></Rel>"
                                "<Rel><A></A><B>NoA</B></Rel>"
                                "</Dictionary>");
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->isRelationList);
    EXPECT_EQ(contents->words.toStringList(), QStringList({" Boston ", "Salem", "Lynn", "Reset"}));
    const QList<std::pair<QString, QString>> pairs{{" Boston ", "Suffolk"}, {"Salem", " Essex "}, {"", "NoA"}};
    EXPECT_EQ(contents->relationPairs, pairs);

    // Typed "REL": read as a relation list's words, but holding no pairs.
    const auto upper = parse("<Dictionary type=\"REL\"><Rel><A>x</A><B>y</B></Rel></Dictionary>");
    ASSERT_TRUE(upper);
    EXPECT_TRUE(upper->isRelationList);
    EXPECT_EQ(upper->words.toStringList(), QStringList({"x"}));
    EXPECT_TRUE(upper->relationPairs.isEmpty());
}

TEST(VUKDictionaryParser, PaddingLeftByDecryptionIsIgnored)
{
    const QByteArray xml = plainList({"Smith"});
    // The tails are zeros, white space, and padding in the PKCS#7 manner, where each byte states
    // the padding's length: seven bytes of 7, or a whole block of sixteen bytes of 16. The last
    // tail mixes such bytes with zeros. None of it may make the XML malformed.
    for (const QByteArray &tail : {QByteArray(5, '\0'), QByteArray(" \n\t\r  "), QByteArray(7, '\x07'),
             QByteArray(16, '\x10'), QByteArray(3, '\x03') + QByteArray(2, '\0')}) {
        const auto contents = parse(xml + tail);
        ASSERT_TRUE(contents) << tail.toHex().toStdString();
        EXPECT_EQ(contents->words.toStringList(), QStringList({"Smith"}));
    }
}

TEST(VUKDictionaryParser, BadFilesGiveAClearErrorAndNoWords)
{
    struct Case {
        const char *fault;
        QByteArray data;
        VUKDictionaryParser::ErrorCode code;
    };
    const QByteArray good = plainList({"Smith", "Jones", "Brown"});
    // The truncated row keeps 109 of 129 bytes and stops inside the closing tag of "Brown". Two
    // words are complete by then, yet the parser must return none. The entity rows differ by
    // cause: a document type is refused as such, while an entity used without any declaration is
    // merely malformed.
    const Case cases[] = {
        {"truncated", good.left(good.size() - 20), VUKDictionaryParser::Malformed},
        {"empty", QByteArray(), VUKDictionaryParser::Malformed},
        {"only padding", QByteArray(32, '\0'), VUKDictionaryParser::Malformed},
        {"not UTF-8", QByteArray("<Dictionary><w>Sm\xff\xfeth</w></Dictionary>"), VUKDictionaryParser::Malformed},
        {"wrong root", QByteArray("<Words><w>Smith</w></Words>"), VUKDictionaryParser::NotADictionary},
        {"root of another case", QByteArray("<dictionary><w>Smith</w></dictionary>"),
            VUKDictionaryParser::NotADictionary},
        {"internal entities",
            QByteArray("<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                       "<Dictionary><w>&b;</w></Dictionary>"),
            VUKDictionaryParser::DocumentTypeRefused},
        {"external entity",
            QByteArray("<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                       "<Dictionary><w>&x;</w></Dictionary>"),
            VUKDictionaryParser::DocumentTypeRefused},
        {"undeclared entity", QByteArray("<Dictionary><w>&x;</w></Dictionary>"), VUKDictionaryParser::Malformed},
        {"trailing garbage", good + "garbage", VUKDictionaryParser::Malformed},
        {"random bytes, as a wrong key gives", QByteArray::fromHex("8f3a01d2c4e5f60718293a4b5c6d7e8f"),
            VUKDictionaryParser::Malformed},
        {"too deep",
            QByteArray("<Dictionary>") + QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100)
                + "</Dictionary>",
            VUKDictionaryParser::TooLarge},
    };
    for (const Case &c : cases) {
        // A new error object for each row, so that a code left by the row before cannot pass for
        // this one's.
        VUKError error;
        EXPECT_FALSE(parse(c.data, &error)) << c.fault;
        // A code has a meaning only inside its domain, so the two are checked together.
        EXPECT_EQ(error.domain(), VUKDictionaryParser::ErrorDomain) << c.fault;
        EXPECT_EQ(error.code(), c.code) << c.fault << ": " << error.localizedDescription().toStdString();
        EXPECT_FALSE(error.localizedDescription().isEmpty()) << c.fault;
    }
}

TEST(VUKDictionaryParser, RefusesEveryHostileDocument)
{
    for (const VUKHostileXml &row : VUKHostileXml::documents("Dictionary")) {
        SCOPED_TRACE(row.name);
        VUKError error;
        EXPECT_FALSE(parse(QByteArray::fromStdString(row.document), &error));
        // The shared documents name a general kind of refusal, which is translated here to the
        // parser's own codes. Too much depth counts as TooLarge, and whatever is neither that nor
        // a document type ends up as Malformed, including any kind added later.
        const VUKDictionaryParser::ErrorCode code = row.refusal == VUKHostileXml::Refusal::DocumentType
            ? VUKDictionaryParser::DocumentTypeRefused
            : row.refusal == VUKHostileXml::Refusal::TooDeep ? VUKDictionaryParser::TooLarge
                                                             : VUKDictionaryParser::Malformed;
        EXPECT_EQ(error.code(), code) << error.localizedDescription().toStdString();
    }
}

TEST(VUKDictionaryParser, ReadsWhatTheOpensslCommandEncryptedOnceDecrypted)
{
    QByteArray plain = plainList({"Smith"});
    // Rounds up to whole blocks before encrypting: 87 + 15 is 102, divided by 16 gives 6, times 16
    // gives 96, so nine spaces are added. The helper then finds nothing to pad, and the decrypted
    // bytes can be compared with this very text.
    plain = plain.leftJustified((plain.size() + 15) / 16 * 16, ' ');
    const QByteArray encrypted = encryptedWithOpenssl(plain);
    ASSERT_EQ(encrypted.size(), plain.size());
    const std::optional<QByteArray> decrypted = VUKBlockCipher::decryptAes128Cbc(encrypted, kKey, kIv);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, plain);
    const auto contents = parse(*decrypted);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->words.toStringList(), QStringList({"Smith"}));
}

// Gives each test its own temporary folder with a shipped and a user folder in it, and a validator
// that points at both. Several tests make further validators, so that a dictionary the first one
// has already loaded cannot answer for a file written later.
class VUKDictionaryStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("shipped"));
        QDir(root.path()).mkpath(QStringLiteral("user"));
        validator.setDictionaryPath(shipped());
        validator.setUserDictionaryPath(user());
    }

    QString shipped() const { return root.filePath(QStringLiteral("shipped")); }
    QString user() const { return root.filePath(QStringLiteral("user")); }

    QTemporaryDir root;
    VUKValidator validator;
};

TEST_F(VUKDictionaryStoreTest, FilesAreSearchedInOrder)
{
    // The user folder's .dic wins over the shipped .rel and .xml of the same name. Further down a
    // shipped .dic wins over the user's, and an .xml is found when nothing else bears the name.
    // Which of .rel and .xml goes first is not settled here.
    writeFile(user() + "/names.dic", plainList({"FromUser"}));
    writeFile(shipped() + "/names.rel", plainList({"FromRel"}));
    writeFile(shipped() + "/names.xml", plainList({"FromXml"}));
    EXPECT_TRUE(validator.isDictionaryNamed("names", "fromuser"));

    VUKValidator shippedFirst;
    shippedFirst.setDictionaryPath(shipped());
    shippedFirst.setUserDictionaryPath(user());
    writeFile(shipped() + "/names.dic", plainList({"FromShipped"}));
    EXPECT_TRUE(shippedFirst.isDictionaryNamed("Names", "FROMSHIPPED"));
    EXPECT_FALSE(shippedFirst.isDictionaryNamed("Names", "FromUser"));

    VUKValidator xmlLast;
    xmlLast.setDictionaryPath(shipped());
    xmlLast.setUserDictionaryPath(user());
    writeFile(shipped() + "/towns.xml", plainList({"Boston"}));
    EXPECT_TRUE(xmlLast.isDictionaryNamed("towns", "boston"));
}

TEST_F(VUKDictionaryStoreTest, NamesAndFilesMatchIgnoringCaseInsideTheFolders)
{
    writeFile(shipped() + "/surnames.DIC", plainList({"Smith"}));
    EXPECT_TRUE(validator.isDictionaryNamed("Surnames", "smith"));
    EXPECT_TRUE(validator.isDictionaryNamed("SURNAMES", "SMITH"));
    // The path comes back with the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(VUKDictionaryStore::findFile(shipped(), "SurNames.dic"), shipped() + "/surnames.DIC");
    EXPECT_TRUE(VUKDictionaryStore::findFile(shipped(), "other.dic").isNull());
}

TEST_F(VUKDictionaryStoreTest, NamesThatAreNoPlainFileNameFindNothing)
{
    // This file really exists beside the shipped and user folders, where "../secret" would lead
    // from either of them, and the next lines put another one in a subfolder. A look-up that finds
    // nothing therefore shows that the name was refused, not that there was no file.
    writeFile(root.filePath("secret.dic"), plainList({"Secret"}));
    QDir(shipped()).mkpath("sub");
    writeFile(shipped() + "/sub/inner.dic", plainList({"Inner"}));
    for (const char *name : {"../secret", "..", ".", "sub/inner", "sub\\inner", "a\0b"}) {
        // The name with a zero character inside needs its length of 3 spelled out: with -1 the
        // conversion would stop at the zero and test plain "a". It is the one name that starts
        // with an a.
        const QString dictionary = QString::fromUtf8(name, name[0] == 'a' ? 3 : -1);
        EXPECT_FALSE(validator.isDictionaryNamed(dictionary, "Secret")) << name;
        EXPECT_FALSE(validator.isDictionaryNamed(dictionary, "Inner")) << name;
        const auto error = validator.dictionaries().loadError(dictionary);
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), VUKDictionaryStore::InvalidName) << name;
    }
    EXPECT_FALSE(validator.isDictionaryNamed("", "Secret"));
}

TEST_F(VUKDictionaryStoreTest, AMissingOrBrokenDictionaryIsEmptyAndSaysWhy)
{
    EXPECT_FALSE(validator.isDictionaryNamed("missing", "x"));
    EXPECT_EQ(validator.dictionaries().loadError("missing")->code(), VUKDictionaryStore::NotFound);
    EXPECT_TRUE(validator.matchesForPattern("*", "missing", 10, false, false).isEmpty());

    // Forty bytes hold the 38 characters of the XML declaration, the line break and the first
    // character of the root element, so the file exists but cannot be parsed.
    writeFile(shipped() + "/broken.dic", plainList({"Smith", "Jones"}).left(40));
    EXPECT_FALSE(validator.isDictionaryNamed("broken", "Smith"));
    EXPECT_EQ(validator.dictionaries().loadError("broken")->code(), VUKDictionaryParser::Malformed);
    // A dictionary that failed to load still gives a list, an empty one. The validator without
    // folders below gives a null pointer instead, so callers of wordList have to tell the two
    // apart.
    EXPECT_TRUE(validator.dictionaries().wordList("broken")->isEmpty());

    // Without a shipped folder nothing loads, and nothing is kept.
    VUKValidator unset;
    EXPECT_FALSE(unset.isDictionaryNamed("broken", "Smith"));
    EXPECT_EQ(unset.dictionaries().wordList("broken"), nullptr);
}

TEST_F(VUKDictionaryStoreTest, ShippedFilesAreDecryptedWithTheKeyDownloadedOnesNever)
{
    writeFile(shipped() + "/secret.dic", encryptedWithOpenssl(plainList({"Hidden", "Word"})));
    // This list is 87 bytes, no whole number of blocks, so it could not be read at all if the key
    // were applied to files in the user folder.
    writeFile(user() + "/downloaded.dic", plainList({"Plain"}));
    const VUKFixedDictionaryKeyProvider key(kKey, kIv);
    validator.setKeyProvider(&key);
    EXPECT_TRUE(validator.isDictionaryNamed("secret", "hidden"));
    EXPECT_TRUE(validator.isDictionaryNamed("downloaded", "plain"));

    // A wrong key reads as garbage: the dictionary is empty and says why.
    VUKValidator wrongKey;
    wrongKey.setDictionaryPath(shipped());
    // The key is wrong but has the right length, and without padding the cipher has nothing to
    // check. Decryption goes through, and it is the parser that rejects the result, which is why
    // its domain is expected below.
    const VUKFixedDictionaryKeyProvider other(QByteArray(16, 'x'), kIv);
    wrongKey.setKeyProvider(&other);
    EXPECT_FALSE(wrongKey.isDictionaryNamed("secret", "hidden"));
    const auto wrongError = wrongKey.dictionaries().loadError("secret");
    ASSERT_TRUE(wrongError);
    EXPECT_EQ(wrongError->domain(), VUKDictionaryParser::ErrorDomain);
    EXPECT_FALSE(wrongError->localizedFailureReason().isEmpty());

    // A file that is no whole number of blocks cannot be decrypted.
    writeFile(shipped() + "/cut.dic", encryptedWithOpenssl(plainList({"Hidden"})).left(40));
    EXPECT_FALSE(validator.isDictionaryNamed("cut", "hidden"));
    // The 40 bytes kept of 96 are two and a half blocks. This fails in the store, before any
    // parsing, and so carries the store's own code.
    EXPECT_EQ(validator.dictionaries().loadError("cut")->code(), VUKDictionaryStore::DecryptionFailed);

    // Without a key a shipped file is read as it is.
    VUKValidator noKey;
    noKey.setDictionaryPath(shipped());
    // An empty key and vector stand for having no key. The unencrypted file then loads, while the
    // encrypted one is read as it lies on disk and yields no word.
    const VUKFixedDictionaryKeyProvider empty({}, {});
    noKey.setKeyProvider(&empty);
    writeFile(shipped() + "/open.dic", plainList({"Open"}));
    EXPECT_TRUE(noKey.isDictionaryNamed("open", "OPEN"));
    EXPECT_FALSE(noKey.isDictionaryNamed("secret", "hidden"));
}

// The index answers exactly what a case-insensitive scan of the list answers.
TEST_F(VUKDictionaryStoreTest, TheWordIndexAgreesWithACaseInsensitiveScan)
{
    const QStringList words{QStringLiteral("Smith"), QStringLiteral("straße"), QStringLiteral("ΣΟΦΙΑ"),
        QStringLiteral("ǅemal"), QStringLiteral("İlker"), QString::fromUtf8("\xf0\x90\x90\x80x"),
        QStringLiteral("Ωmega"), QStringLiteral("Æsir"),
        // Every length the hash reads differently: 1-3, 4-7, 8 and more bytes.
        QStringLiteral("J"), QStringLiteral("Al"), QStringLiteral("Ann"), QStringLiteral("Kim"),
        QStringLiteral("Johanson"), QStringLiteral("Whitfield"), QStringLiteral("MacDonaldsonSmith")};
    QByteArray xml = "<Dictionary>";
    for (const QString &word : words)
        xml += "<w>" + word.toUtf8() + "</w>";
    writeFile(shipped() + "/tricky.dic", xml + "</Dictionary>");
    // Besides other spellings of listed words there are near misses: "An" beside "Ann", "Johansen"
    // beside "Johanson", and "MacDonaldsonSmitt", which differs only in its seventeenth and last
    // letter. The four-byte sequences are letters that take two QChars each, so folding has to
    // treat them as a pair.
    const QStringList probes{QStringLiteral("SMITH"), QStringLiteral("STRASSE"), QStringLiteral("Straße"),
        QStringLiteral("σοφια"), QStringLiteral("σοφιας"), QStringLiteral("DŽEMAL"), QStringLiteral("džemal"),
        QStringLiteral("ilker"), QStringLiteral("i̇lker"), QString::fromUtf8("\xf0\x90\x90\xa8X"),
        QStringLiteral("ωMEGA"), QStringLiteral("æSIR"), QStringLiteral("Smith "), QStringLiteral(""),
        QStringLiteral("j"), QStringLiteral("aL"), QStringLiteral("ANN"), QStringLiteral("An"),
        QStringLiteral("\u212Aim"), // the Kelvin sign folds to an ASCII k
        QStringLiteral("JOHANSON"), QStringLiteral("Johansen"), QStringLiteral("whitFIELD"),
        QStringLiteral("macdonaldsonsmith"), QStringLiteral("macdonaldsonsmitH "), QStringLiteral("MacDonaldsonSmitt")};
    for (const QString &probe : probes) {
        // The expected answer is computed with Qt's comparison instead of being written down.
        // Folding there goes letter by letter, so "STRASSE" does not equal the word with a sharp
        // s, and the index must say no as well.
        const bool scanned = std::any_of(words.cbegin(), words.cend(),
            [&](const QString &word) { return word.compare(probe, Qt::CaseInsensitive) == 0; });
        EXPECT_EQ(validator.isDictionaryNamed("tricky", probe), scanned) << probe.toStdString();
    }
    EXPECT_FALSE(validator.isDictionaryNamed("tricky", QString()));
}

class VUKRelationTest : public VUKDictionaryStoreTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since it makes the folder this file is written to.
        VUKDictionaryStoreTest::SetUp();
        writeFile(shipped() + "/counties.rel",
            "<Dictionary type=\"rel\">"
            "<Rel><A>Boston</A><B>Suffolk</B></Rel>"
            "<Rel><A>boston </A><B>Norfolk</B></Rel>"
            "<Rel><A>Salem</A><B>Essex</B></Rel>"
            "</Dictionary>");
    }
};

TEST_F(VUKRelationTest, PairsAreCheckedBothWays)
{
    struct Case {
        const char *what;
        QString a, b;
        bool related;
    };
    // With both sides given, the answer is no only if the pairs know A and know B but not
    // together; a side no pair mentions cannot be judged and passes. With one side given, it must
    // be known. "Boston" and "boston " count as one A after trimming and folding, so it has both
    // Suffolk and Norfolk.
    const Case cases[] = {
        {"a listed pair", "Boston", "suffolk", true},
        {"A's second pair, A trimmed", " BOSTON", "Norfolk", true},
        {"B not among A's pairs", "Salem", "Suffolk", false},
        {"an A no pair names", "Lynn", "Suffolk", true},
        {"a B no pair names", "Salem", "Plymouth", true},
        {"only A, known", "Salem", QString(), true},
        {"only A, unknown", "Lynn", QString(), false},
        {"only B, known", QString(), "Essex", true},
        {"only B, unknown", QString(), "Plymouth", false},
        {"neither", QString(), QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validator.isRelatedStringA(c.a, c.b, "Counties"), c.related) << c.what;
    // Without a dictionary name there is nothing to check against, so even the pair refused in the
    // third row passes.
    EXPECT_TRUE(validator.isRelatedStringA("Salem", "Suffolk", QString()));
    // The B values come back in lower case, in the order of the file, joined by semicolons. For an
    // A without pairs the result is empty; the comparisons below treat a null and an empty string
    // alike.
    EXPECT_EQ(validator.findRelation("Boston", "counties"), QStringLiteral("suffolk;norfolk"));
    EXPECT_EQ(validator.findRelation("Lynn", "counties"), QStringLiteral(""));
    EXPECT_EQ(validator.findRelation(QString(), "counties"), QStringLiteral(""));
}

// A relation dictionary first loaded as a word list still answers relation
// checks (its pairs are loaded apart from its words).
TEST_F(VUKRelationTest, RelationsAreFoundAfterTheWordListWasLoaded)
{
    EXPECT_TRUE(validator.isDictionaryNamed("counties", "salem"));
    // The second record's A is written with a trailing space, but matches are handed out trimmed.
    EXPECT_EQ(validator.matchesForPattern("b*", "counties", 10, false, false), QStringList({"Boston", "boston"}));
    EXPECT_FALSE(validator.isRelatedStringA("Salem", "Suffolk", "counties"));
    // And the other way round: the words come after the relations.
    VUKValidator other;
    other.setDictionaryPath(shipped());
    EXPECT_FALSE(other.isRelatedStringA("Salem", "Suffolk", "counties"));
    // The trailing space matters: a relation list's words are kept as written, so this finds the
    // second record's "boston ".
    EXPECT_TRUE(other.isDictionaryNamed("counties", "BOSTON "));
}

} // namespace
