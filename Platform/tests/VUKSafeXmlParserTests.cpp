#include "VUKSafeXmlParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Failure = VUKSafeXmlParser::Failure;

// `count` attributes on one element; with `repeated`, all of the same name
// (which libxml2, reading the tag, would report as not well-formed).
std::string element(int count, bool repeated = false, const std::string &value = std::string())
{
    std::string text = "<root";
    for (int i = 0; i < count; ++i)
        text += " a" + (repeated ? std::string() : std::to_string(i)) + "=\"" + value + "\"";
    return text + "/>";
}

struct AttributeCase {
    const char *fault;
    std::string document;
    int maximum;
    // How many bytes each call of parse() hands over (0: the whole document).
    std::size_t chunk;
    Failure expected;
};

void PrintTo(const AttributeCase &c, std::ostream *os)
{
    *os << c.fault;
}

// Values of many kilobytes holding "=", ">" and the other quote, so that a
// tag runs over many slices and chunks and its values split anywhere.
const std::string kLongValue = [] {
    std::string value;
    while (value.size() < 150'000)
        value += "a=b>c'd=";
    return value;
}();

// A text of a few hundred kilobytes without markup, as a base64 payload is.
const std::string kLongText(300'000, 'Q');

std::vector<AttributeCase> attributeCases()
{
    return {
        {"a short tag within the bound", element(10), 10, 0, Failure::None},
        {"a short tag one above the bound", element(11), 10, 0, Failure::TooManyAttributes},
        {"namespace declarations count as attributes", "<root xmlns=\"urn:a\" xmlns:p=\"urn:p\" a=\"\"/>", 2, 0,
            Failure::TooManyAttributes},
        {"long values holding = and > over many slices, within the bound", element(3, false, kLongValue), 3, 0,
            Failure::None},
        {"long values split in small chunks, within the bound", element(3, false, kLongValue), 3, 997, Failure::None},
        {"long values split in small chunks, one above the bound", element(4, false, kLongValue), 3, 997,
            Failure::TooManyAttributes},
        // libxml2 would report the repeated name once it read the tag: the
        // count stops the parse before it does.
        {"a tag of a megabyte of repeated attributes is counted before libxml2 reads it", element(150'000, true), 1024,
            0, Failure::TooManyAttributes},
        {"the same handed over in small chunks", element(150'000, true), 1024, 4096, Failure::TooManyAttributes},
        // A slice that would end inside a long text runs on to the end of the
        // next tag only over a few "="; a tag of many attributes right after
        // the text is still counted as it arrives.
        {"a tag of many attributes right after a long text is counted",
            "<root>" + kLongText + element(150'000, true) + "</root>", 1024, 0, Failure::TooManyAttributes},
        {"a long text ending in padding, then a tag within the bound",
            "<root><data>" + kLongText + "==</data>" + element(2).replace(1, 4, "item") + "</root>", 2, 0,
            Failure::None},
        {"a long text ending in padding, then a tag one above the bound",
            "<root><data>" + kLongText + "==</data>" + element(3).replace(1, 4, "item") + "</root>", 2, 0,
            Failure::TooManyAttributes},
        {"many short tags, each within the bound",
            "<root>" +
                [] {
                    std::string tags;
                    for (int i = 0; i < 20'000; ++i)
                        tags += element(5).replace(1, 4, "item");
                    return tags;
                }()
                + "</root>",
            5, 0, Failure::None},
    };
}

class VUKSafeXmlParserAttributeTest : public testing::TestWithParam<AttributeCase> { };

TEST_P(VUKSafeXmlParserAttributeTest, RefusesExactlyTheTagsAboveTheBound)
{
    const AttributeCase &c = GetParam();
    xmlSAXHandler callbacks{};
    int elements = 0;
    callbacks.startElementNs
        = [](void *context, const xmlChar *, const xmlChar *, const xmlChar *, int, const xmlChar **, int, int,
              const xmlChar **) { ++*static_cast<int *>(VUKSafeXmlParser::state(context)); };
    VUKSafeXmlParser::Options options;
    options.maximumAttributes = c.maximum;
    VUKSafeXmlParser parser(callbacks, &elements, options);
    if (c.chunk == 0) {
        parser.parseAll(c.document);
    } else {
        for (std::size_t offset = 0; offset < c.document.size(); offset += c.chunk) {
            const std::size_t count = std::min(c.chunk, c.document.size() - offset);
            if (!parser.parse(c.document.data() + offset, count, false))
                break;
        }
        parser.parse(nullptr, 0, true);
    }
    EXPECT_EQ(parser.failure(), c.expected) << parser.errorMessage();
    if (c.expected == Failure::None)
        EXPECT_GT(elements, 0);
    else
        EXPECT_EQ(parser.errorMessage(), "An element has too many attributes");
}

INSTANTIATE_TEST_SUITE_P(Cases, VUKSafeXmlParserAttributeTest, testing::ValuesIn(attributeCases()),
    [](const testing::TestParamInfo<AttributeCase> &info) {
        std::string name = info.param.fault;
        std::erase_if(name, [](unsigned char c) { return !std::isalnum(c); });
        return name;
    });

// Attribute values come with "&#38;" where the document had "&amp;" (or
// "&#38;"); each becomes "&" again, once, and nothing else changes. The
// buffer is used again from value to value.
TEST(VUKSafeXmlParserTest, AttributeValuesGetTheirAmpersandsBack)
{
    const struct {
        std::string_view value;
        std::string decoded;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a&#38;b", "a&b"},
        {"&#38;&#38;", "&&"},
        {"&#38;#38;", "&#38;"},
        {"&#38", "&#38"},
        {"x&", "x&"},
        {"&amp;&lt;", "&amp;&lt;"},
        {"caf\xc3\xa9 &#38; th\xc3\xa9", "caf\xc3\xa9 & th\xc3\xa9"},
    };
    std::string decoded = "left over from a longer value";
    for (const auto &testCase : cases) {
        VUKSafeXmlParser::attributeValue(testCase.value, decoded);
        EXPECT_EQ(decoded, testCase.decoded) << testCase.value;
        EXPECT_EQ(VUKSafeXmlParser::attributeValue(testCase.value), testCase.decoded) << testCase.value;
    }
}

} // namespace
