// Column layouts in "gridinfo.info", and the input formatters.
#include "VUKColumnsInfo.h"
#include "VUKFConstants.h"
#include "VUKNotificationCenter.h"
#include "VUKNumberFormatter.h"
#include "VUKSafeSave.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Layout = QList<VUKColumnLayout>;

// The file as Python's plistlib reads it, as JSON (keys with U+001F shown as "|").
QJsonObject readWithPlistlib(const QString &path)
{
    // A separate reader checks the file, so a mistake made alike in saving and loading can't hide.
    // The U+001F in the keys is swapped for "|" to keep the expected keys readable.
    QProcess python;
    python.start(QStringLiteral(VUK_PYTHON3),
        {QStringLiteral("-c"),
            QStringLiteral("import json,plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb'));"
                           "print(json.dumps({k.replace('\\x1f','|'):v for k,v in d.items()}))"),
            path});
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. A failed run leaves no
    // JSON to parse and gives an empty object, which a test expecting an empty file would accept;
    // the failure recorded here still fails that test.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Every test gets a temporary folder of its own, so no test sees another's gridinfo.info or the
// copies kept beside it.
class VUKColumnsInfoTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path() const { return folder.filePath("gridinfo.info"); }

    // The file is closed when `file` goes out of scope, so the bytes are on disk before a
    // VUKColumnsInfo is made over them. Opening with WriteOnly cuts off what an earlier call
    // wrote.
    void write(const QByteArray &contents)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir folder;
    // The widths are exact in binary (120.5, 33.25), so they can be compared with == after a trip
    // through text. The identifiers are out of numeric order to show that the order given is the
    // order kept.
    const Layout layout{{"0", 120.5f}, {"2", 80}, {"1", 33.25f}};
};

TEST_F(VUKColumnsInfoTest, LayoutsAreSavedAndReadBackPerProjectAndFormType)
{
    {
        // The inner scope ends this object before the file is read again, so what `reread` returns
        // can come only from disk.
        VUKColumnsInfo info(path());
        EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1", "Census"));
        info.setEnterDataColumnsInfo(layout, "P1", "Census");
        // Run together without a separator, "P1" + "Census" and "P1C" + "ensus" are both
        // "P1Census"; the two layouts stay apart only because the key marks where the project
        // ends.
        info.setEnterDataColumnsInfo({{"5", 10}}, "P1C", "ensus");
        ASSERT_TRUE(info.saveColumnsInfo());
    }
    VUKColumnsInfo reread(path());
    EXPECT_EQ(reread.enterDataColumnsInfoForProjectId("P1", "Census"), layout);
    EXPECT_EQ(reread.enterDataColumnsInfoForProjectId("P1C", "ensus"), Layout({{"5", 10}}));
    // The form type is matched with its case.
    EXPECT_FALSE(reread.enterDataColumnsInfoForProjectId("P1", "census"));

    const QJsonObject file = readWithPlistlib(path());
    // QJsonObject gives its keys sorted, and "C" (0x43) comes before "|" (0x7C), so P1C is first
    // although it was set second.
    EXPECT_EQ(file.keys(), QStringList({"P1C|ensus", "P1|Census"}));
    EXPECT_EQ(file.value("P1|Census").toVariant().toList().at(0).toMap(),
        QVariantMap({{"columnIdentifier", "0"}, {"columnWidth", 120.5}}));
}

TEST_F(VUKColumnsInfoTest, APairHoldingTheSeparatorIsNotStored)
{
    VUKColumnsInfo info(path());
    const QString separator = VUKColumnsInfo::KeyValueSeparator;
    // Both pairs would join to the same key, P1, two separators, Census, so neither could be told
    // from the other when read back. A pair with the separator in either half is therefore
    // refused, and its key is null.
    info.setEnterDataColumnsInfo(layout, "P1" + separator, "Census");
    info.setEnterDataColumnsInfo(layout, "P1", separator + "Census");
    EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1" + separator, "Census"));
    EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1", "Census"));
    EXPECT_TRUE(VUKColumnsInfo::keyForProjectId("P1" + separator, "Census").isNull());
}

TEST_F(VUKColumnsInfoTest, ClearingDeletesTheFileAndTellsTheSections)
{
    VUKColumnsInfo info(path());
    info.setEnterDataColumnsInfo(layout, "P1", "Census");
    // Saved first so that there is a file for the clearing to delete.
    ASSERT_TRUE(info.saveColumnsInfo());
    int notices = 0;
    const VUKObserverToken token(
        kVUKColumnsInfoDidClearNotificationName, &info, [&](const VUKNotification &notification) {
            ++notices;
            EXPECT_EQ(notification.object, &info);
        });
    info.clearColumnsInfo();
    // The notice has arrived by the time clearColumnsInfo() returns; no event loop runs in this
    // test.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1", "Census"));
    // Saving after a clear writes a readable file with an empty dictionary and does not bring the
    // old layout back.
    ASSERT_TRUE(info.saveColumnsInfo());
    EXPECT_TRUE(readWithPlistlib(path()).isEmpty());
}

TEST_F(VUKColumnsInfoTest, ADamagedFileIsKeptAsideAndReplacedOnSave)
{
    // Three ways to be unreadable: no property list at all, one that breaks off, and a well-formed
    // one whose root is not a dictionary. The last parses without error, so the type of the root
    // has to be checked too.
    struct Case {
        const char *fault;
        QByteArray contents;
    };
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    const Case cases[] = {
        {"not a property list", "garbage\x00\x01"},
        {"truncated", header + "<dict><key>P1</key><array>"},
        {"an array, not a dictionary", header + "<array/></plist>"},
    };
    for (const Case &c : cases) {
        // Removes the copy kept by the previous case, so that the count of one below speaks for
        // this case alone.
        for (const QString &kept : QDir(folder.path()).entryList({"gridinfo.info.*"}))
            QFile::remove(folder.filePath(kept));
        write(c.contents);
        VUKColumnsInfo info(path());
        // A damaged file reads as no layouts rather than as an error, and the object can still be
        // filled and saved.
        EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1", "Census")) << c.fault;
        info.setEnterDataColumnsInfo(layout, "P1", "Census");
        ASSERT_TRUE(info.saveColumnsInfo()) << c.fault;

        const QStringList kept = QDir(folder.path()).entryList({"gridinfo.info.*.unreadable"});
        ASSERT_EQ(kept.size(), 1) << c.fault;
        EXPECT_EQ(info.keptAsidePath(), folder.filePath(kept.first()));
        QFile keptFile(info.keptAsidePath());
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        // The copy holds the damaged bytes unchanged, so nothing the file held is lost by the
        // save.
        EXPECT_EQ(keptFile.readAll(), c.contents) << c.fault;
        // A new object reads the path again, which shows that the replacement is a good file.
        EXPECT_EQ(VUKColumnsInfo(path()).enterDataColumnsInfoForProjectId("P1", "Census"), layout) << c.fault;
    }
}

TEST_F(VUKColumnsInfoTest, LayoutsOfTheWrongShapeArePassedOver)
{
    // Each literal stops right after \x1f because a hex escape takes in all hex digits that follow
    // it: with "Census" written straight on, the C and e would become part of the escape. Adjacent
    // literals are joined only after escapes are read.
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
          "<key>P1\x1f"
          "Good</key><array><dict><key>columnIdentifier</key><string>3</string>"
          "<key>columnWidth</key><integer>40</integer></dict></array>"
          "<key>P1\x1f"
          "NotAList</key><string>x</string>"
          "<key>P1\x1f"
          "NoWidth</key><array><dict><key>columnIdentifier</key><string>1</string></dict></array>"
          "<key>P1\x1f"
          "NumberId</key><array><dict><key>columnIdentifier</key><integer>1</integer>"
          "<key>columnWidth</key><real>4</real></dict></array>"
          "</dict></plist>");
    VUKColumnsInfo info(path());
    // A width stored as an integer is taken as well as a real one.
    EXPECT_EQ(info.enterDataColumnsInfoForProjectId("P1", "Good"), Layout({{"3", 40}}));
    for (const char *docType : {"NotAList", "NoWidth", "NumberId"})
        EXPECT_FALSE(info.enterDataColumnsInfoForProjectId("P1", docType)) << docType;
    // Saving writes back the layouts that were understood, so the three passed over are gone from
    // the file afterwards.
    ASSERT_TRUE(info.saveColumnsInfo());
    EXPECT_EQ(readWithPlistlib(path()).keys(), QStringList({"P1|Good"}));
    // Faulty entries inside a readable dictionary don't make the file damaged, so no copy is kept
    // aside.
    EXPECT_TRUE(info.keptAsidePath().isEmpty());
}

TEST_F(VUKColumnsInfoTest, AFailedSaveIsReported)
{
    // A regular file in the place of the parent folder makes the save fail whatever rights the
    // user running the tests has, which a read-only folder would not.
    write("a file where a folder should be");
    VUKColumnsInfo unwritable(path() + "/gridinfo.info");
    unwritable.setEnterDataColumnsInfo(layout, "P1", "Census");
    VUKError error;
    EXPECT_FALSE(unwritable.saveColumnsInfo(&error));
    EXPECT_EQ(error.domain(), VUKSafeSave::ErrorDomain);
}

TEST(VUKNumberFormatter, AcceptsDigitsAndOneOptionalPoint)
{
    VUKNumberFormatter floats;
    // "12." has to pass because it is what stands in the field on the way to "12.5".
    for (const char *accepted : {"12.", "12.5", "0", "007"})
        EXPECT_TRUE(floats.isPartialStringValid(accepted)) << accepted;
    // The last entry is the full-width digit one (U+FF11), which Unicode counts as a digit and the
    // formatter does not. The empty text is refused here, yet getObjectValue() below accepts it.
    for (const char *refused : {"", ".5", "1,5", "1.2.3", "-1", "1e5", " 1", "１"})
        EXPECT_FALSE(floats.isPartialStringValid(QString::fromUtf8(refused))) << refused;
    VUKNumberFormatter integers;
    integers.setAllowsFloats(false);
    EXPECT_TRUE(integers.isPartialStringValid("12"));
    EXPECT_FALSE(integers.isPartialStringValid("12."));

    QVariant object;
    // Empty text converts successfully to a null object, which keeps an empty field distinct from
    // 0.
    EXPECT_TRUE(floats.getObjectValue(object, ""));
    EXPECT_EQ(object.typeId(), QMetaType::Nullptr);
    EXPECT_TRUE(floats.getObjectValue(object, "12.5"));
    EXPECT_DOUBLE_EQ(object.toDouble(), 12.5);
    QString error;
    EXPECT_FALSE(integers.getObjectValue(object, "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(VUKNonSpaceFormatter, ProposesTheTextWithoutSpaces)
{
    VUKNonSpaceFormatter formatter;
    QString proposal;
    EXPECT_TRUE(formatter.isPartialStringValid("", &proposal));
    EXPECT_TRUE(formatter.isPartialStringValid("abc", &proposal));
    // Refusing the text and filling in the proposal go together: " a b " is not valid as typed,
    // and "ab" is offered in its place.
    EXPECT_FALSE(formatter.isPartialStringValid(" a b ", &proposal));
    EXPECT_EQ(proposal, QStringLiteral("ab"));
    QVariant object;
    // Spaces are taken out only by the check while typing; converting a finished text leaves them
    // in.
    EXPECT_TRUE(formatter.getObjectValue(object, "a b"));
    EXPECT_EQ(object.toString(), QStringLiteral("a b"));
    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("x")), QStringLiteral("x"));
}

TEST(VUKNumbersText, TakesDigitsOnly)
{
    using namespace VUKNumbersText;
    // `at` is the caret's index in the text before the key; `result` is compared only when the
    // action is Replace.
    struct Case {
        const char *what;
        QString text;
        qsizetype at;
        Key key;
        QChar character;
        Decision::Action action;
        QString result;
    };
    // The rules keep the field from becoming empty or gaining a leading zero. With "7", a 0 typed
    // at 0 would give "07" and is ignored, while at 1 it gives "70" and is typed. With "07", a 3
    // typed at 2 drops the zero and gives "73". Deleting the last digit puts 1 in its place.
    const Case cases[] = {
        {"backspace on one digit leaves 1", "1", 1, Key::Backspace, {}, Decision::Replace, "1"},
        {"forward delete on nothing leaves 1", "", 0, Key::ForwardDelete, {}, Decision::Replace, "1"},
        {"backspace on two digits as usual", "12", 2, Key::Backspace, {}, Decision::HandleAsUsual, ""},
        {"a digit after a lone zero replaces it", "0", 1, Key::Character, u'5', Decision::Replace, "5"},
        {"a digit after a leading zero", "07", 2, Key::Character, u'3', Decision::Replace, "73"},
        {"a digit before a leading zero", "07", 0, Key::Character, u'3', Decision::HandleAsUsual, ""},
        {"zero at the start is ignored", "7", 0, Key::Character, u'0', Decision::Ignore, ""},
        {"zero elsewhere is typed", "7", 1, Key::Character, u'0', Decision::HandleAsUsual, ""},
        {"letters are ignored", "7", 1, Key::Character, u'a', Decision::Ignore, ""},
        {"tab as usual", "7", 1, Key::Tab, {}, Decision::HandleAsUsual, ""},
        {"arrows as usual", "7", 1, Key::LeftArrow, {}, Decision::HandleAsUsual, ""},
    };
    for (const Case &c : cases) {
        const Decision decision = decisionForKey(c.text, c.at, c.key, c.character);
        EXPECT_EQ(decision.action, c.action) << c.what;
        if (c.action == Decision::Replace) {
            EXPECT_EQ(decision.text, c.result) << c.what;
        }
    }
}

} // namespace
