#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <memory>

class QTemporaryDir;

// Gives every test a home of its own: a fresh temporary folder that HOME, the
// XDG folders and QSettings point into, removed when the test ends. Tests may
// write preferences and application folders freely without touching the
// developer's real ones or each other's.
class VUKTestEnvironment : public testing::EmptyTestEventListener {
public:
    VUKTestEnvironment();
    ~VUKTestEnvironment() override;

    // The current test's home folder (empty outside a test).
    static QString homePath();

    void OnTestStart(const testing::TestInfo &info) override;
    void OnTestEnd(const testing::TestInfo &info) override;

private:
    std::unique_ptr<QTemporaryDir> m_home;
};
