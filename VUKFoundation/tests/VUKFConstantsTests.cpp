#include "VUKFConstants.h"

#include <gtest/gtest.h>

TEST(VUKFConstantsTest, Placeholder)
{
    EXPECT_EQ(kVUKPreferencesFontSize, QStringLiteral("fontSize"));
}
