// The generator refuses descriptor files that break the message rule, saying
// where, so that a type added as data cannot silently mean something else.
#include "VUKTestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <string>

namespace {

// Runs the Python generator as a separate process over small descriptor texts and judges it by its
// exit code and what it prints. Each case goes through runGenerator with a namespace line in
// front, and must either be accepted and list an expected output file, or end with code 1 and a
// given message. A separate test checks the arithmetic of the count mode. The runs share one
// descriptor path in the home directory, so two of them at once under the same home would
// overwrite each other's input.
struct DescriptorCase {
    // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
    const char *name;
    std::string text;
    std::string message; // a part of what the generator says; empty when it accepts the file
    // Looked for only in accepted cases; one that describes no Thing has to name a file of its
    // own.
    const char *output = "adb_Thing.cpp"; // a file it then writes
};

// Lets GoogleTest show the case by name instead of by its raw bytes.
void PrintTo(const DescriptorCase &test, std::ostream *out)
{
    *out << test.name;
}

class VUKAdbGeneratorTest : public testing::TestWithParam<DescriptorCase> { };

// What the generator said of one descriptor file.
struct GeneratorRun {
    // Neither 0 nor 1, so a run that never started or timed out fails accepted and refused cases
    // alike.
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Runs the generator in `mode` ("--list-outputs", "--count") over a file
// holding `text`, which writes nothing.
GeneratorRun runGenerator(const std::string &text, const char *mode)
{
    const QString path = QDir::home().filePath("Types.adbtypes");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.c_str());
    // Closing flushes the text to disk before the generator, another process, opens the file.
    file.close();

    QProcess generator;
    generator.start(VUK_PYTHON3_EXECUTABLE,
        {VUKTestPaths::source(QStringLiteral("VUKWebServices/tools/generate_adb_types.py")), "--source-root",
            QDir::homePath(), "--output-root", QDir::home().filePath("out"), mode, path});
    // Waits up to one minute; false means the process could not start or did not end in time.
    if (!generator.waitForFinished(60'000))
        return {};
    // The output is trimmed so that the count test can compare the whole line; the errors are only
    // searched for a part or shown, so they stay as they are.
    return {generator.exitCode(), generator.readAllStandardOutput().trimmed().toStdString(),
        generator.readAllStandardError().toStdString()};
}

TEST_P(VUKAdbGeneratorTest, AcceptsValidDescriptorsAndNamesTheLineOfAFault)
{
    const GeneratorRun run = runGenerator("namespace K urn:k\n" + GetParam().text, "--list-outputs");
    if (GetParam().message.empty()) {
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.output.find(GetParam().output), std::string::npos);
    } else {
        // The message is checked as well, because a Python script that dies of an uncaught
        // exception also exits with 1.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
    }
}

const DescriptorCase kDescriptors[] = {
    {"Valid", "record Thing K\n  field n int required\nelement Holder K\n  field thing Thing required\n", ""},
    {"UnknownStatement", "recrod Thing K\n", "Types.adbtypes:2: unknown statement 'recrod'"},
    {"FieldOutsideAType", "field n int required\n", "Types.adbtypes:2: field outside a type"},
    {"UndeclaredNamespace", "record Thing X\n  field n int required\n", "namespace alias 'X' is not declared"},
    {"UnknownKind", "record Thing K\n  field n integer required\n", "Types.adbtypes:3: unknown kind 'integer'"},
    {"RequiredString", "record Thing K\n  field s string required\n", "a string field cannot be required"},
    {"OptionalNumber", "record Thing K\n  field n int optional\n", "a int field cannot be optional"},
    {"NillableText", "record Thing K\n  field s string nillable\n", "a string field cannot be nillable"},
    {"ElementAsField", "element Inner K\nrecord Thing K\n  field i Inner required\n",
        "element type Inner cannot be a field"},
    {"ArrayOfTwoItems", "array Things K\n  item a string\n  item b string\n", "an array has exactly one item"},
    {"ArrayOfNumbers", "array Things K\n  item a int\n", "array items are strings or records"},
    {"EnumerationWithoutValues", "enumeration Colour K\n", "enumeration Colour has no values"},
    {"TypeTwice", "record Thing K\n  field n int required\nrecord Thing K\n  field m int required\n",
        "type Thing is described twice"},
    {"FieldTwice", "record Thing K\n  field n int required\n  field n long required\n", "has two fields named n"},
    {"Service",
        "element Ping K\nelement PingResponse K\nservice S K https://s.example.org/s\n  operation Ping\n"
        "  operation DescribedLater\n",
        "", "axis2_stub_S.cpp"},
    {"OperationOutsideAService", "operation Ping\n", "Types.adbtypes:2: operation <name> belongs to a service"},
    {"FieldInAService", "service S K https://s.example.org/s\n  field n int required\n", "field outside a type"},
    {"OperationTwice", "service S K https://s.example.org/s\n  operation Ping\n  operation Ping\n",
        "S has two operations named Ping"},
    {"OperationWithoutResponseType", "element Ping K\nservice S K https://s.example.org/s\n  operation Ping\n",
        "Types.adbtypes:4: operation Ping needs both Ping and PingResponse described"},
    {"OperationOfARecord",
        "record Ping K\n  field n int required\nelement PingResponse K\nservice S K https://s.example.org/s\n"
        "  operation Ping\n",
        "Ping of operation Ping is no element type"},
    {"PlainHttpEndpoint", "service S K http://s.example.org/s\n", "the default endpoint must be an https address"},
    {"OperationOfTypesInAnotherNamespace",
        "namespace O urn:o\nelement Ping O\nelement PingResponse O\nservice S K https://s.example.org/s\n"
        "  completion_log_name LendResponse\n  operation Ping\n",
        "", "SOperations.h"},
    {"CompletionLogNameOutsideAService", "completion_log_name LendResponse\n",
        "Types.adbtypes:2: completion_log_name <name> belongs to a service"},
    {"CompletionLogNameTwice",
        "service S K https://s.example.org/s\n  completion_log_name A\n  completion_log_name B\n",
        "Types.adbtypes:4: S has a completion_log_name already"},
};

INSTANTIATE_TEST_SUITE_P(Descriptors, VUKAdbGeneratorTest, testing::ValuesIn(kDescriptors),
    [](const auto &info) { return info.param.name; });

// The count of what a descriptor file makes: 14 functions for a record or
// element of one field, 8 for an element without fields, and for the service
// its 3 factory functions and 4 per operation with types.
TEST(VUKAdbGeneratorCountTest, CountsTheTypesAndTheExportedFunctions)
{
    // `Later` has no types described, so it is accepted but adds nothing to the count.
    const GeneratorRun run
        = runGenerator("namespace K urn:k\nrecord Thing K\n  field n int required\nelement Ping K\n"
                       "element PingResponse K\n  field thing Thing required\nservice S K https://s.example.org/s\n"
                       "  operation Ping\n  operation Later\n",
            "--count");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Thing and PingResponse have one field each and Ping has none: 14 + 14 + 8 = 36. The service
    // adds 3 + 4 for Ping = 7, which makes 43.
    EXPECT_EQ(run.output, "3 message types, 43 exported functions (36 of the types, 7 of 1 stubs)");
    // Counting must not even create the output directory.
    EXPECT_FALSE(QDir::home().exists("out"));
}

} // namespace
