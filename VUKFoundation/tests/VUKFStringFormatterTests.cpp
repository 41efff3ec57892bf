/*
 * Checks a string formatter that can cap the length of its text: first how it validates, cuts and
 * converts values, then how the cap survives archiving and copying. The cap is an optional number,
 * and with none set a text of any tested length passes unchanged. Validation refuses a text that
 * is too long, while formatting and conversion shorten it. Archiving is tried through a keyed map
 * and through a data stream, where records must be read back in the order they were written.
 */
#include "VUKFStringFormatter.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

TEST(VUKFStringFormatterTest, CutsAndRefusesTextsLongerThanTheMaximum)
{
    VUKFStringFormatter formatter;
    EXPECT_FALSE(formatter.maximumCharacters().has_value());
    EXPECT_TRUE(formatter.conformsStringToFormatOptions(QString(1000, u'x')));
    EXPECT_EQ(formatter.formattedStringForString(QStringLiteral("abcdefg")), QStringLiteral("abcdefg"));

    formatter.setMaximumCharacters(5);
    EXPECT_EQ(formatter.maximumCharacters(), 5);
    // Both strings start non-null, so the null checks after the call prove that it cleared them.
    QString replacement = QStringLiteral("x");
    QString error = QStringLiteral("x");
    EXPECT_TRUE(formatter.isPartialStringValid(QStringLiteral("abcde"), &replacement, &error));
    EXPECT_TRUE(replacement.isNull());
    EXPECT_TRUE(error.isNull());
    EXPECT_FALSE(formatter.isPartialStringValid(QStringLiteral("abcdef")));
    EXPECT_EQ(formatter.formattedStringForString(QStringLiteral("abcdefg")), QStringLiteral("abcde"));
    EXPECT_EQ(formatter.formattedStringForString(QStringLiteral("abc")), QStringLiteral("abc"));

    EXPECT_EQ(formatter.stringForObjectValue(QStringLiteral("abcdefg")), QStringLiteral("abcde"));
    EXPECT_TRUE(formatter.stringForObjectValue(42).isNull());
    EXPECT_TRUE(formatter.stringForObjectValue(QVariant()).isNull());

    QVariant object;
    // Seven characters succeed here and come back as "abcde", although validation refuses six.
    EXPECT_TRUE(formatter.getObjectValue(object, QStringLiteral("abcdefg"), &error));
    EXPECT_EQ(object, QVariant(QStringLiteral("abcde")));

    // A negative cap becomes 0, which still limits: "abc" is cut to nothing. Passing nullopt is
    // what lifts the limit.
    formatter.setMaximumCharacters(-3);
    EXPECT_EQ(formatter.maximumCharacters(), 0);
    EXPECT_EQ(formatter.formattedStringForString(QStringLiteral("abc")), QStringLiteral(""));
    formatter.setMaximumCharacters(std::nullopt);
    EXPECT_TRUE(formatter.conformsStringToFormatOptions(QStringLiteral("abcdef")));
}

TEST(VUKFStringFormatterTest, ArchivesAndCopies)
{
    VUKFStringFormatter formatter;
    formatter.setMaximumCharacters(12);

    QVariantMap keyed;
    formatter.encodeWithCoder(keyed);
    EXPECT_EQ(keyed.value(QStringLiteral("maximumCharacters")).toLongLong(), 12);
    EXPECT_EQ(VUKFStringFormatter::initWithCoder(keyed).maximumCharacters(), 12);
    keyed.insert(QStringLiteral("maximumCharacters"), QStringLiteral("12"));
    EXPECT_FALSE(VUKFStringFormatter::initWithCoder(keyed).maximumCharacters().has_value())
        << "a value that is not a number is ignored";
    // The map still holds the key inserted above, so encoding without a cap has to remove it, not
    // merely skip writing it.
    VUKFStringFormatter().encodeWithCoder(keyed);
    EXPECT_FALSE(keyed.contains(QStringLiteral("maximumCharacters")));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        formatter.encodeWithCoder(out);
        VUKFStringFormatter().encodeWithCoder(out);
        // A third record holding text instead of a number, to be read back as no cap.
        out << QVariant(QStringLiteral("7"));
    }
    QDataStream in(bytes);
    EXPECT_EQ(VUKFStringFormatter::initWithCoder(in).maximumCharacters(), 12);
    EXPECT_FALSE(VUKFStringFormatter::initWithCoder(in).maximumCharacters().has_value());
    EXPECT_FALSE(VUKFStringFormatter::initWithCoder(in).maximumCharacters().has_value());
    EXPECT_FALSE(VUKFStringFormatter::initWithCoder(in).maximumCharacters().has_value()) << "past the end";

    VUKFStringFormatter copy(formatter);
    formatter.setMaximumCharacters(3);
    EXPECT_EQ(copy.maximumCharacters(), 12);
}
