/*
 * Checks the four-character codes and the error value type. Codes go from text to integer and
 * back; errors are built with and without texts, read through their accessors, copied, and handed
 * out through an out parameter. A null error stands for no failure, so setting one as the
 * underlying error clears the cause, and the accessor then returns a null pointer.
 */
#include "VUKError.h"

#include <gtest/gtest.h>

TEST(VUKFourCharCodeTest, PacksBigEndianAndUnpacks)
{
    struct Case {
        const char *text;
        std::uint32_t packed;
    };
    // The first character takes the highest byte: 'b' 0x62, 'r' 0x72, 'e' 0x65 and 'q' 0x71 make
    // 0x62726571.
    const Case cases[] = {
        {"breq", 0x62726571u},
        {"!dtr", 0x21647472u},
        {"????", 0x3f3f3f3fu},
        {"!T&C", 0x21542643u},
        {"!=uc", 0x213d7563u},
        {"bc!d", 0x62632164u},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(VUKFourCharCode(c.text)), c.packed) << c.text;
        EXPECT_EQ(VUKFourCharCodeString(VUKFourCharCode(c.text)), QString::fromLatin1(c.text));
    }
    static_assert(VUKFourCharCode("onlr") == 0x6f6e6c72, "usable in constant expressions");
}

TEST(VUKErrorTest, NullErrorMeansNoFailure)
{
    VUKError none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_EQ(none.underlyingError(), nullptr);
}

TEST(VUKErrorTest, UserInfoTextsAndGenericDescription)
{
    VUKError error = VUKError::withDescription(QStringLiteral("VUKApplicationErrorDomain"), VUKFourCharCode("clgi"),
        QStringLiteral("Sign-in cancelled"), QStringLiteral("You cancelled."), QStringLiteral("Sign in again."));
    EXPECT_TRUE(error.is(QStringLiteral("VUKApplicationErrorDomain"), VUKFourCharCode("clgi")));
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Sign-in cancelled"));
    EXPECT_EQ(error.localizedFailureReason(), QStringLiteral("You cancelled."));
    EXPECT_EQ(error.localizedRecoverySuggestion(), QStringLiteral("Sign in again."));

    // With no description in the user info, the text is built from the domain and the code, while
    // the failure reason stays empty.
    VUKError bare(QStringLiteral("SomeDomain"), 42);
    EXPECT_TRUE(bare.localizedDescription().contains(QStringLiteral("SomeDomain")));
    EXPECT_TRUE(bare.localizedDescription().contains(QStringLiteral("42")));
    EXPECT_TRUE(bare.localizedFailureReason().isEmpty());

    bare.setUserInfoValue(VUKError::LocalizedDescriptionKey, QStringLiteral("set later"));
    EXPECT_EQ(bare.localizedDescription(), QStringLiteral("set later"));
    // An invalid QVariant removes the key instead of storing an empty value under it.
    bare.setUserInfoValue(VUKError::LocalizedDescriptionKey, QVariant());
    EXPECT_FALSE(bare.userInfo().contains(VUKError::LocalizedDescriptionKey));
}

TEST(VUKErrorTest, UnderlyingErrorSurvivesCopies)
{
    VUKError cause(QStringLiteral("Cause"), 7);
    VUKError outer(QStringLiteral("Outer"), 1);
    outer.setUnderlyingError(cause);
    const VUKError copy = outer;
    // Clearing the original's cause after copying shows that the copy keeps its own hold on it.
    outer.setUnderlyingError(VUKError());
    ASSERT_NE(copy.underlyingError(), nullptr);
    EXPECT_TRUE(copy.underlyingError()->is(QStringLiteral("Cause"), 7));
    EXPECT_EQ(outer.underlyingError(), nullptr);
}

TEST(VUKErrorTest, SetErrorIgnoresMissingOutParameter)
{
    VUKSetError(nullptr, VUKError(QStringLiteral("D"), 1));
    VUKError out;
    VUKSetError(&out, VUKError(QStringLiteral("D"), 2));
    EXPECT_EQ(out.code(), 2);
}
