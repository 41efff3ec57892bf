#include "VUKPropertyList.h"

#include <QDateTime>

#include <gtest/gtest.h>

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
