#include "VUKPropertyList.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(VUKPropertyListTest, RoundTripsEveryValueKindInBothForms)
{
    const QVariantMap value{
        {QStringLiteral("string"),
            QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                              "e <&> \xF0\x9F\x98\x80")},
        {QStringLiteral("int"), qint64(-42)},
        {QStringLiteral("big"), qint64(1) << 40},
        {QStringLiteral("real"), 12.5},
        {QStringLiteral("bool"), true},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("date"), QDateTime(QDate(2014, 3, 1), QTime(12, 30, 15), Qt::UTC)},
        {QStringLiteral("list"),
            QVariantList{QStringLiteral("a"), qint64(1), QVariantMap{{QStringLiteral("k"), false}}}},
    };
    for (auto format : {VUKPropertyList::Format::Xml, VUKPropertyList::Format::Binary}) {
        VUKError error;
        const QByteArray bytes = VUKPropertyList::toData(value, format, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.localizedDescription().toStdString();
        const auto back = VUKPropertyList::fromData(bytes, &error);
        ASSERT_TRUE(back.has_value());
        const QVariantMap map = back->toMap();
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST(VUKPropertyListTest, BadInputGivesAnError)
{
    const QByteArray inputs[] = {
        QByteArray(),
        QByteArray("not a plist"),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        QByteArray("bplist00\x01\x02", 10),
    };
    for (const QByteArray &input : inputs) {
        VUKError error;
        EXPECT_FALSE(VUKPropertyList::fromData(input, &error).has_value()) << input.toStdString();
        EXPECT_EQ(error.domain(), VUKPropertyList::ErrorDomain);
    }
    VUKError error;
    EXPECT_FALSE(VUKPropertyList::fromFile(QStringLiteral("/nonexistent/x.plist"), &error).has_value());
    EXPECT_EQ(error.code(), VUKPropertyList::ReadFailed);
    EXPECT_TRUE(VUKPropertyList::toData(QVariant(), VUKPropertyList::Format::Xml, &error).isEmpty());
    EXPECT_EQ(error.code(), VUKPropertyList::WriteFailed);
}

TEST(VUKPropertyListTest, RefusesNestingDeeperThanTheLimit)
{
    QVariant deep = QStringLiteral("leaf");
    for (int i = 0; i < VUKPropertyList::MaximumDepth + 5; ++i)
        deep = QVariantList{deep};
    EXPECT_TRUE(VUKPropertyList::toData(deep, VUKPropertyList::Format::Xml).isEmpty());

    QByteArray xml = "<plist version=\"1.0\">";
    for (int i = 0; i < VUKPropertyList::MaximumDepth + 5; ++i)
        xml += "<array>";
    for (int i = 0; i < VUKPropertyList::MaximumDepth + 5; ++i)
        xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(VUKPropertyList::fromData(xml).has_value());
}

// libplist would recurse once per element: a list nesting deeper than any
// readable one is refused before it sees it, while markup that opens no
// element does not count.
TEST(VUKPropertyListTest, RefusesXmlListsThatWouldExhaustTheStack)
{
    const int levels = 1000000;
    const QByteArray deep = "<plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + QByteArray("</array>").repeated(levels) + "</plist>";
    VUKError error;
    EXPECT_FALSE(VUKPropertyList::fromData(deep, &error).has_value());
    EXPECT_TRUE(error.is(VUKPropertyList::ErrorDomain, VUKPropertyList::Malformed));

    const int many = VUKPropertyList::MaximumDepth + 10;
    const QByteArray quiet = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><!-- "
        + QByteArray("<array>").repeated(many) + " --><string><![CDATA[" + QByteArray("<dict>").repeated(many)
        + "]]></string>" + QByteArray("<true/>").repeated(many) + "</array></plist>";
    const auto read = VUKPropertyList::fromData(quiet, &error);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toList().size(), many + 1);
    EXPECT_EQ(read->toList().value(0), QString::fromLatin1(QByteArray("<dict>").repeated(many)));
}

// The count ends each tag where libplist does, so no markup hides elements
// from it; each list here would overflow libplist's stack.
TEST(VUKPropertyListTest, NestingBoundSeesTagsAsLibplistDoes)
{
    const int levels = 175000;
    const struct {
        const char *fault;
        QByteArray list;
    } rows[] = {
        {"a quote in a start tag hides the rest of the list",
            "<plist version=\"1.0\"><array x='>" + QByteArray("<array>").repeated(levels)},
        {"an internal subset hides end tags that close nothing",
            "<plist version=\"1.0\">" + QByteArray("<array><!DOCTYPE x [></array>]>").repeated(levels)},
    };
    for (const auto &row : rows) {
        VUKError error;
        EXPECT_FALSE(VUKPropertyList::fromData(row.list, &error).has_value()) << row.fault;
        EXPECT_TRUE(error.is(VUKPropertyList::ErrorDomain, VUKPropertyList::Malformed)) << row.fault;
    }
}

namespace {

// A binary property list of the given objects (each its encoded bytes, with
// references of one or four bytes), whose top object is the first.
QByteArray binaryList(const QList<QByteArray> &objects, int referenceSize)
{
    QByteArray list = "bplist00";
    QList<quint32> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint32(list.size()));
        list += object;
    }
    const quint64 tableOffset = quint64(list.size());
    for (const quint32 offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            list += char((offset >> shift) & 0xff);
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = char(referenceSize);
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = char((quint64(objects.size()) >> (56 - 8 * i)) & 0xff);
        trailer[24 + i] = char((tableOffset >> (56 - 8 * i)) & 0xff);
    }
    return list + trailer;
}

// An array (marker 0xA) of fewer than 15 references to the given objects.
QByteArray arrayOf(const QList<quint32> &references, int referenceSize)
{
    QByteArray array(1, char(0xA0 | references.size()));
    for (const quint32 reference : references) {
        for (int shift = 8 * (referenceSize - 1); shift >= 0; shift -= 8)
            array += char((reference >> shift) & 0xff);
    }
    return array;
}

} // namespace

// libplist would recurse once per level, or copy a shared array once per
// path to it: such lists are refused before it sees them.
TEST(VUKPropertyListTest, RefusesBinaryListsThatWouldExhaustStackOrMemory)
{
    QList<QByteArray> deep;
    for (quint32 level = 0; level < 100000; ++level)
        deep.append(arrayOf({level + 1}, 4));
    deep.append(arrayOf({}, 4));

    QList<QByteArray> doubling; // 40 levels, each array holding the next one twice
    for (quint32 level = 0; level < 40; ++level)
        doubling.append(arrayOf({level + 1, level + 1}, 1));
    doubling.append(QByteArray("\x51x", 2));

    const QByteArray refused[] = {
        binaryList(deep, 4), binaryList(doubling, 1), binaryList({arrayOf({0}, 1)}, 1), // an array holding itself
        binaryList({arrayOf({7}, 1)}, 1), // a reference to no object
    };
    for (const QByteArray &list : refused) {
        VUKError error;
        EXPECT_FALSE(VUKPropertyList::fromData(list, &error).has_value());
        EXPECT_TRUE(error.is(VUKPropertyList::ErrorDomain, VUKPropertyList::Malformed));
    }

    // Strings shared between references, as writers store them, are read.
    const auto shared
        = VUKPropertyList::fromData(binaryList({arrayOf({1, 2, 1}, 1), QByteArray("\x51x", 2), arrayOf({1, 1}, 1)}, 1));
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(*shared, QVariant(QVariantList{"x", QVariantList{"x", "x"}, "x"}));
    const QVariantList equalLists{
        QVariantList{"x"}, QVariantList{"x"}, QVariantMap{{"k", "x"}}, QVariantMap{{"k", "x"}}};
    EXPECT_EQ(
        VUKPropertyList::fromData(VUKPropertyList::toData(equalLists, VUKPropertyList::Format::Binary)), equalLists);
}

// libplist aborts the process when a string it read holds a NUL and is asked
// for as a C string: such lists are refused instead.
TEST(VUKPropertyListTest, RefusesStringsHoldingNul)
{
    const struct {
        const char *fault;
        QByteArray list;
    } rows[] = {
        {"a character reference to NUL", "<plist version=\"1.0\"><string>a&#0;b</string></plist>"},
        {"a NUL byte in the text",
            QByteArray("<plist version=\"1.0\"><array><string>a") + '\0' + "b</string></array></plist>"},
        {"a UTF-16 string holding U+0000", binaryList({QByteArray("\x62\x00\x61\x00\x00", 5)}, 1)},
        {"an ASCII string holding NUL", binaryList({arrayOf({1}, 1), QByteArray("\x52\x61\x00", 3)}, 1)},
        {"a dictionary key holding U+0000",
            binaryList({QByteArray("\xd1\x01\x02", 3), QByteArray("\x61\x00\x00", 3), QByteArray("\x51x", 2)}, 1)},
    };
    for (const auto &row : rows) {
        EXPECT_FALSE(VUKPropertyList::fromData(row.list).has_value()) << row.fault;
    }
    // The same lists without the NUL are read.
    EXPECT_EQ(VUKPropertyList::fromData("<plist version=\"1.0\"><string>a&#38;b</string></plist>"), QVariant("a&b"));
    EXPECT_EQ(VUKPropertyList::fromData(binaryList({QByteArray("\x62\x00\x61\x00\x62", 5)}, 1)), QVariant("ab"));
}

namespace {

// A binary list of one date, seconds from the reference date as a double.
QByteArray binaryDate(double seconds)
{
    QByteArray date(1, char(0x33));
    quint64 bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8)
        date += char((bits >> shift) & 0xff);
    return binaryList({date}, 1);
}

} // namespace

// libplist hands dates out as 32-bit seconds cast from a double: a date out
// of that range is refused rather than read as whatever the cast gives, and
// one a second or more before the reference date keeps the sign of its
// fraction.
TEST(VUKPropertyListTest, DatesReadExactlyOrAreRefused)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_FALSE(VUKPropertyList::fromData(binaryDate(-4.1967264981625663e+148)).has_value());
    EXPECT_FALSE(VUKPropertyList::fromData(binaryDate(1e12)).has_value());
    EXPECT_FALSE(VUKPropertyList::fromData(binaryDate(std::nan(""))).has_value());
    EXPECT_EQ(VUKPropertyList::fromData(binaryDate(-5.5)), QVariant(reference.addMSecs(-5500)));
    EXPECT_EQ(VUKPropertyList::fromData(binaryDate(5.123)), QVariant(reference.addMSecs(5123)));
    const QVariant early(reference.addMSecs(-86'400'123));
    EXPECT_EQ(VUKPropertyList::fromData(VUKPropertyList::toData(early, VUKPropertyList::Format::Binary)), early);
}
