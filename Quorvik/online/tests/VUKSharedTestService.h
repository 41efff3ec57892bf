#pragma once

#include "VUKTestService.h"

#include <QStringList>

#include <gtest/gtest.h>

// A suite whose tests share one local test service: started before the
// first test, stopped after the last; each test starts with it reset and
// ends checking that none of its requests was faulty. Fixtures that override
// SetUp or TearDown call these first and last.
class VUKSharedTestServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        s_service = VUKTestService::start(&error).release();
        ASSERT_NE(s_service, nullptr) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_service;
        s_service = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_service, nullptr);
        s_service->reset();
    }
    void TearDown() override { EXPECT_EQ(s_service->violations(), QStringList()); }

    inline static VUKTestService *s_service = nullptr;
};
