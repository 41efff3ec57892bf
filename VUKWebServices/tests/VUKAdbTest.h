#pragma once

#include "VUKSoapEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class VUKSoapElement;
class VUKSoapNode;

inline constexpr VUKSoapStatus kSuccess = VUKSoapStatus::Success;
inline constexpr VUKSoapStatus kFailure = VUKSoapStatus::Failure;

// A test of the message rule: an environment whose log is captured, and
// helpers to read XML in and write nodes out.
class VUKAdbTest : public testing::Test {
public:
    // The document's root element; fails the test when it is not XML.
    static std::unique_ptr<VUKSoapElement> parse(const std::string &document);
    // The XML text of a node that serialize handed over, which this frees.
    static std::string takeText(VUKSoapNode *node);

protected:
    void SetUp() override;

    // The messages logged since the test began.
    const std::vector<std::string> &logged() const { return m_messages; }
    // The source files (without folder) of the logged entries.
    const std::vector<std::string> &loggedFiles() const { return m_files; }

    // Makes the next allocation through the environment fail.
    void failNextAllocation();

    VUKSoapEnvironment *env = nullptr; // the environment every call is given

private:
    std::unique_ptr<VUKSoapEnvironment> m_env;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_files;
};
