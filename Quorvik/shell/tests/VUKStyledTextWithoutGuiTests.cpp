/*
 * Expects a null string, even for valid HTML, when no GUI application exists.
 */
#include "VUKStringExtensionsStyledText.h"

#include <gtest/gtest.h>

using namespace VUKStringExtensions;

TEST(VUKStringExtensionsTest, StyledTextNeedsTheGuiApplication)
{
    EXPECT_TRUE(attributedStringFromHTMLString(QStringLiteral("<b>x</b>")).isNull());
}
