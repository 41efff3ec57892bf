#pragma once

#include "VUKSoapEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

class VUKSoapElement;
class VUKSoapNode;

inline constexpr VUKSoapStatus kSuccess = VUKSoapStatus::Success;
inline constexpr VUKSoapStatus kFailure = VUKSoapStatus::Failure;

// What a read gave: its status and a short account of the values read.
struct VUKAdbReadOutcome {
    bool succeeded = false;
    std::string values;
};

// Reads `node` into a new object of type T, describes it with
// `describe(env, object)` and frees it.
#define VUK_READ(T, describe)                                                                                          \
    [](VUKSoapEnvironment *env, VUKSoapNode *node, bool letMissingFieldsPass) {                                        \
        adb_##T##_t *object = adb_##T##_create(env);                                                                   \
        const bool read = adb_##T##_deserialize(object, env, &node, nullptr, letMissingFieldsPass) == kSuccess;        \
        VUKAdbReadOutcome outcome{read, describe(env, object)};                                                        \
        adb_##T##_free(object, env);                                                                                   \
        return outcome;                                                                                                \
    }

// A message to read into a new object and what reading it must give:
// success or failure, the account of the values read, and the messages
// logged. Required elements are demanded unless `letMissingFieldsPass`.
struct VUKAdbReadCase {
    const char *name;
    std::string document;
    std::function<VUKAdbReadOutcome(VUKSoapEnvironment *, VUKSoapNode *, bool)> read;
    bool succeeds;
    std::string values;
    std::vector<std::string> logs = {};
    bool letMissingFieldsPass = false;
    bool fromFirstChild = false; // read from the root's first child instead of the root
};

inline void PrintTo(const VUKAdbReadCase &test, std::ostream *out)
{
    *out << test.name;
}

// A request written by its type, and written again after being read back
// into a new object of the same type.
struct VUKAdbWrittenRequest {
    std::string first;
    std::string again;
};

// Writes the request that `make` builds (then frees it), reads the text into
// a new object of type T and writes that.
#define VUK_REQUEST(T, make)                                                                                           \
    [](VUKSoapEnvironment *env) {                                                                                      \
        adb_##T##_t *request = make;                                                                                   \
        VUKAdbWrittenRequest written;                                                                                  \
        written.first                                                                                                  \
            = VUKAdbTest::takeText(adb_##T##_serialize(request, env, nullptr, nullptr, true, nullptr, nullptr));       \
        adb_##T##_free(request, env);                                                                                  \
        const auto root = VUKAdbTest::parse(written.first);                                                            \
        VUKSoapNode *node = root.get();                                                                                \
        adb_##T##_t *readBack = adb_##T##_create(env);                                                                 \
        if (node && adb_##T##_deserialize(readBack, env, &node, nullptr, false) == kSuccess)                           \
            written.again                                                                                              \
                = VUKAdbTest::takeText(adb_##T##_serialize(readBack, env, nullptr, nullptr, true, nullptr, nullptr));  \
        adb_##T##_free(readBack, env);                                                                                 \
        return written;                                                                                                \
    }

// A test of the message rule: an environment whose log is captured, and
// helpers to read XML in and write nodes out.
class VUKAdbTest : public testing::Test {
public:
    // The document's root element; fails the test when it is not XML.
    static std::unique_ptr<VUKSoapElement> parse(const std::string &document);
    // The XML text of a node that serialize handed over, which this frees.
    static std::string takeText(VUKSoapNode *node);
    // A text in quotes, or "unset" for none.
    static std::string text(const char *value);
    // A message to check, the element it must be and the children the
    // checker expects (check_adb_request.py). In `element` and `content`,
    // "K:" and "S:" after a quote stand for the keying and the statistics
    // namespace.
    struct ExpectedRequest {
        std::string message;
        std::string element;
        std::string content;
    };
    // What the independent request checker finds wrong in the messages, one
    // run for all of them: empty when each is as expected.
    static std::string requestFaults(const std::vector<ExpectedRequest> &requests);
    static std::string requestFaults(const std::string &message, const std::string &element, const std::string &content)
    {
        return requestFaults({{message, element, content}});
    }

protected:
    void SetUp() override;

    // The messages logged since the test began.
    const std::vector<std::string> &logged() const { return m_messages; }
    // The source files (without folder) of the logged entries.
    const std::vector<std::string> &loggedFiles() const { return m_files; }

    // Reads the case's document and checks what it gives; it may set no
    // error number.
    void expectRead(const VUKAdbReadCase &test);
    // expectRead for each case.
    void expectReads(std::span<const VUKAdbReadCase> cases);

    // Makes the next allocation through the environment fail.
    void failNextAllocation();

    VUKSoapEnvironment *env = nullptr; // the environment every call is given

private:
    std::unique_ptr<VUKSoapEnvironment> m_env;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_files;
};
