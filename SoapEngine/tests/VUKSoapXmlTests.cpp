// The XML object model, its writer and the safe reader.
#include "VUKSoapByteChunks.h"
#include "VUKSoapByteSource.h"
#include "VUKSoapDataSource.h"
#include "VUKSoapElement.h"
#include "VUKSoapText.h"
#include "VUKSoapXmlReader.h"
#include "VUKSoapXmlWriter.h"

#include "VUKHostileXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>

namespace {

// Serves both as the declared namespace and as part of the expected text in the first writer test,
// where it is spelled out again; change the two together.
constexpr const char *kKeyingNamespace = "http://localhost/OstrelWebService";

// Reads a whole document with default limits. A refusal is recorded as a non-fatal failure with
// the reader's reason and comes back as null, so callers still need ASSERT_TRUE before they use
// the root.
std::unique_ptr<VUKSoapElement> read(const std::string &document)
{
    VUKSoapXmlReader reader;
    std::unique_ptr<VUKSoapElement> root = reader.read(document);
    EXPECT_TRUE(root) << reader.errorMessage();
    return root;
}

TEST(VUKSoapXmlWriter, SplicesDataSourcesVerbatimInsideTheirElement)
{
    // The shape a request message takes: an element declaring its prefix and
    // a data source holding its fields as ready-made text.
    VUKSoapElement message(VUKSoapQName(kKeyingNamespace, "GetBatch", "n"));
    // The spliced text uses the prefix n but is never parsed, so the writer could not find out by
    // itself that the prefix must be declared.
    message.declareNamespace("n", kKeyingNamespace);
    // The element takes ownership and hands back a plain pointer, which stays good only as long as
    // message lives.
    auto *source = message.appendChild(std::make_unique<VUKSoapDataSource>());
    // The ampersand is already a reference here and must come out unchanged; escaping it once more
    // would give &amp;amp; in the expected text.
    source->append("<n:projectID>P&amp;1</n:projectID>");
    // Text can also be added through the source's own string; it lands after what append() put
    // there.
    source->stream() += "<n:batchOp>Key</n:batchOp>";

    EXPECT_EQ(VUKSoapXmlWriter::toString(message),
        "<n:GetBatch xmlns:n=\"http://localhost/OstrelWebService\"><n:projectID>P&amp;1</n:projectID>"
        "<n:batchOp>Key</n:batchOp></n:GetBatch>");
}

TEST(VUKSoapXmlWriter, QuotesTextAndAttributesAndDeclaresMissingNamespaces)
{
    VUKSoapElement root(VUKSoapQName("urn:a", "root", "a"));
    // Nothing declares the prefix b, so the writer has to add the declaration to this element's
    // start tag. The value holds the three characters that must be quoted within double quotes.
    root.setAttribute(VUKSoapQName("urn:b", "flag", "b"), "x\"<&");
    root.setAttribute(VUKSoapQName({}, "plain"), "1");
    // The XML standard binds the prefix xml in advance, so the expected text has no declaration
    // for it.
    root.setAttribute(VUKSoapQName("http://www.w3.org/XML/1998/namespace", "lang", "xml"), "en");
    root.appendText("1 < 2 & 'q'");
    // The prefix a is in force from the root, so the child repeats no declaration, and having no
    // content it is written as an empty-element tag.
    root.appendElement(VUKSoapQName("urn:a", "child", "a"));
    root.appendElement(VUKSoapQName({}, "bare"))->appendText("t");

    // Declarations come first in the start tag, then the attributes in the order they were set.
    EXPECT_EQ(VUKSoapXmlWriter::toString(root),
        "<a:root xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" b:flag=\"x&quot;&lt;&amp;\" plain=\"1\" xml:lang=\"en\">"
        "1 &lt; 2 &amp; &apos;q&apos;<a:child/><bare>t</bare></a:root>");
}

TEST(VUKSoapXmlWriter, WritesChunksThatBorrowLargeDataSources)
{
    VUKSoapElement root(VUKSoapQName({}, "r"));
    auto *source = root.appendChild(std::make_unique<VUKSoapDataSource>());
    // 100 bytes lie above the bound of 50 given to write() below, so this text is borrowed rather
    // than copied into the chunks.
    source->append(std::string(100, 'x'));
    root.appendText("tail");
    // Because pieces may point into the tree, the chunks must not be used after root is gone.
    VUKSoapByteChunks chunks;
    VUKSoapXmlWriter::write(root, chunks, 50);

    EXPECT_EQ(chunks.toString(), "<r>" + std::string(100, 'x') + "tail</r>");
    EXPECT_EQ(chunks.size(), chunks.toString().size());
    // Changes one byte in place, which keeps the length the chunks have already counted. The start
    // tag takes bytes 0 to 2, so this byte is number 3 of the output.
    source->stream()[0] = 'y'; // borrowed, not copied
    EXPECT_EQ(chunks.toString().substr(3, 2), "yx");
    char part[4];
    // The source covers bytes 3 to 102, so a read of four bytes at 101 takes its last two and the
    // first two of the following text: one read must cross from piece to piece.
    ASSERT_EQ(chunks.read(101, part, sizeof part), 4u);
    EXPECT_EQ(std::string(part, 4), "xxta");
    // Reading at the very end yields zero bytes, which is how a caller learns that nothing is
    // left.
    EXPECT_EQ(chunks.read(chunks.size(), part, sizeof part), 0u);

    // Moved chunks keep the pieces they own; a copy, which would reference
    // them, cannot be made.
    static_assert(!std::is_copy_constructible_v<VUKSoapByteChunks>);
    // Taken before the move, since chunks is not to be relied on afterwards.
    const std::string written = chunks.toString();
    const VUKSoapByteChunks moved = std::move(chunks);
    EXPECT_EQ(moved.toString(), written);
}

TEST(VUKSoapXmlWriter, PutsSplicedSourcesInTheirPlaces)
{
    // A minimal byte source over a fixed string, used to see where the writer places bytes that it
    // has to fetch through read().
    class Letters : public VUKSoapByteSource {
    public:
        explicit Letters(std::string text) : m_text(std::move(text)) { }
        std::size_t size() const override { return m_text.size(); }
        std::size_t read(std::size_t offset, char *destination, std::size_t capacity) override
        {
            // std::string::copy shortens the count at the end of the text but throws when the
            // offset lies beyond it, so offsets up to size() are the valid ones.
            return m_text.copy(destination, capacity, offset);
        }
        std::string failure() const override { return {}; }

    private:
        std::string m_text;
    };
    VUKSoapElement root(VUKSoapQName({}, "r"));
    auto *source = root.appendChild(std::make_unique<VUKSoapDataSource>());
    // The sources stand at the very start, after text, and directly next to each other, so that a
    // place counted wrongly in one of these spots shows in the output.
    source->appendSource(std::make_shared<Letters>("AB"));
    source->append("<d>");
    source->appendSource(std::make_shared<Letters>("CDE"));
    source->appendSource(std::make_shared<Letters>("F"));
    source->append("</d>");
    const std::string expected = "<r>AB<d>CDEF</d></r>";
    EXPECT_EQ(VUKSoapXmlWriter::toString(root), expected);
    // With a bound of 1 even the three bytes of the inner start tag exceed it; with 1024 the whole
    // message stays below it. The output must be the same both ways.
    for (const std::size_t borrowFrom : {std::size_t(1), std::size_t(1024)}) {
        VUKSoapByteChunks chunks;
        VUKSoapXmlWriter::write(root, chunks, borrowFrom);
        EXPECT_EQ(chunks.size(), expected.size());
        EXPECT_EQ(chunks.toString(), expected);
        char part[5];
        // Byte 4 is the B, the second byte of the first source. Five bytes from there end on the
        // C, so the read starts inside one source, crosses the text and stops inside the next
        // source.
        ASSERT_EQ(chunks.read(4, part, sizeof part), 5u);
        EXPECT_EQ(std::string(part, 5), "B<d>C");
    }
}

TEST(VUKSoapXmlModel, NavigatesAndJoinsDirectTextWithCdata)
{
    // The section and the comment interrupt the leading text, yet a single text node is expected:
    // the section's content joins its neighbours and the comment vanishes.
    const auto root = read("<a xmlns:n='urn:n'>one <![CDATA[<two>]]><!--c--> three<n:b>inner</n:b>four</a>");
    ASSERT_TRUE(root);
    const VUKSoapNode *first = root->firstChild();
    ASSERT_TRUE(first && first->isText());
    EXPECT_EQ(first->asText()->content(), "one <two> three");
    const VUKSoapElement *child = root->firstChildElement();
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->matches("urn:n", "b"));
    EXPECT_EQ(child->name().prefix(), "n");
    // Being the very same node proves that no second text node lies between the first one and the
    // child.
    EXPECT_EQ(child->previousSibling(), first);
    EXPECT_EQ(child->nextSiblingElement(), nullptr);
    // Only the element's own text is joined: the part after the child follows directly, and the
    // child's inner text is left out.
    EXPECT_EQ(root->text(), "one <two> threefour");
    // The scratch string is for joining several text nodes. The child has just one, whose content
    // can be returned directly, so scratch must stay untouched.
    std::string scratch;
    EXPECT_EQ(child->text(scratch), "inner");
    EXPECT_TRUE(scratch.empty());
    // The prefix is declared on the parent, so the search has to climb from the child.
    EXPECT_EQ(*child->findNamespaceUri("n"), "urn:n");
}

TEST(VUKSoapXmlModel, ReadsAttributesWithTheirNamespacesAndReferences)
{
    const auto root = read("<a xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:nil='1' nil='t&amp;&#233;'/>");
    ASSERT_TRUE(root);
    // The namespace declaration is not counted as an attribute; the two that remain share the
    // local name nil and differ only in their namespace.
    ASSERT_EQ(root->attributes().size(), 2u);
    EXPECT_EQ(*root->attribute("http://www.w3.org/2001/XMLSchema-instance", "nil"), "1");
    // An attribute without a prefix is in no namespace. Character 233 is U+00E9, which takes the
    // two bytes C3 A9 in UTF-8.
    EXPECT_EQ(*root->attribute("", "nil"), "t&\xc3\xa9");
    // A missing attribute gives null, so the results dereferenced above rely on the attribute
    // being there.
    EXPECT_EQ(root->attribute("urn:other", "nil"), nullptr);
    EXPECT_FALSE(root->hasText());
}

TEST(VUKSoapXmlModel, HandlesVeryDeepAndVeryWideTreesWithoutRecursion)
{
    auto deep = std::make_unique<VUKSoapElement>(VUKSoapQName({}, "d"));
    VUKSoapElement *leaf = deep.get();
    // Building from the leaf pointer adds one level per step; a writer or destructor that called
    // itself for each level would risk running out of stack at this depth.
    for (int i = 0; i < 200'000; ++i)
        leaf = leaf->appendElement(VUKSoapQName({}, "d"));
    // There are 200,001 elements of seven characters, start and end tag together, except the
    // innermost, which is written as a four-character empty tag: hence minus 3, or 1,400,004 in
    // all.
    EXPECT_EQ(VUKSoapXmlWriter::toString(*deep).size(), 200'001u * 7 - 3);
    // Destroyed explicitly so that taking the deep tree down is part of the test as well.
    deep.reset();

    auto wide = std::make_unique<VUKSoapElement>(VUKSoapQName({}, "w"));
    for (int i = 0; i < 200'000; ++i)
        wide->appendText("x");
    EXPECT_EQ(wide->text().size(), 200'000u);
}

TEST(VUKSoapXmlReader, ReadsATwelveMegabyteTextNode)
{
    // 12 MiB is 12,582,912 bytes, more than the 10,000,000 that libxml2 grants one text node
    // unless it is told to accept huge documents.
    const std::string payload(12 * 1024 * 1024, 'A');
    const auto root = read("<r><data>" + payload + "</data></r>");
    ASSERT_TRUE(root);
    const VUKSoapElement *data = root->firstChildElement();
    ASSERT_TRUE(data);
    std::string scratch;
    EXPECT_EQ(data->text(scratch).size(), payload.size());
}

TEST(VUKSoapXmlReader, KeepsMultibyteCdataWholeAcrossInputSlices)
{
    // Comes to 900,000 bytes, long enough to be handed to the parser in several slices.
    std::string text;
    for (int i = 0; i < 100'000; ++i)
        text += "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"; // 9 bytes: two-, three- and four-byte forms
    // Zero to three bytes in front shift the characters against the slice borders, so a border
    // that falls between two characters in one round falls inside one in another.
    for (const std::string lead : {"", "x", "xy", "xyz"}) {
        const auto root = read("<a>" + lead + "<![CDATA[" + text + "]]></a>");
        ASSERT_TRUE(root) << lead.size();
        EXPECT_EQ(root->text(), lead + text) << lead.size();
    }
}

TEST(VUKSoapXmlReader, ReadsADocumentFedInPiecesOfAnySizeAsWhole)
{
    const std::string document = "<e:Envelope xmlns:e=\"urn:e\"><e:Body a=\"1&amp;2\"><r>x&lt;y<![CDATA[z]]>"
                                 "</r><s/></e:Body></e:Envelope>";
    // The tree written back as text is the yardstick, so comparing two strings compares names,
    // attributes and content together.
    const std::string whole = VUKSoapXmlWriter::toString(*read(document));
    // Covers every piece size from single bytes, which cut inside each tag and reference, up to
    // the whole document at once.
    for (std::size_t piece = 1; piece <= document.size(); ++piece) {
        VUKSoapXmlReader reader;
        for (std::size_t at = 0; at < document.size(); at += piece)
            ASSERT_TRUE(reader.feed(std::string_view(document).substr(at, piece))) << piece;
        const auto root = reader.finish();
        ASSERT_TRUE(root) << piece << ": " << reader.errorMessage();
        EXPECT_EQ(VUKSoapXmlWriter::toString(*root), whole) << piece;
    }

    // The checks hold piece by piece: a size bound crossed by the sum of the
    // pieces, and a fault in an early piece, refuse the document.
    VUKSoapXmlReaderLimits small;
    // The first 30 bytes fit within 40, while the second 30 bring the sum to 60. Neither piece
    // alone is too large.
    small.maximumSize = 40;
    VUKSoapXmlReader bounded(small);
    EXPECT_TRUE(bounded.feed(document.substr(0, 30)));
    EXPECT_FALSE(bounded.feed(document.substr(30, 30)));
    EXPECT_FALSE(bounded.finish());
    EXPECT_EQ(bounded.failure(), VUKSoapXmlReader::Failure::TooLarge);
    VUKSoapXmlReader broken;
    // The result is not checked here because the parser may notice the wrong end tag now or only
    // with the next piece; by then it must have.
    broken.feed("<a></b>");
    EXPECT_FALSE(broken.feed("<c/></a>"));
    EXPECT_FALSE(broken.finish());
    EXPECT_EQ(broken.failure(), VUKSoapXmlReader::Failure::NotWellFormed);
    EXPECT_TRUE(broken.read("<a/>")) << "a reader that refused a document reads the next one";
}

// The text of every text node under `node`, in document order.
std::string allText(const VUKSoapNode &node)
{
    std::string text;
    // Calls itself once for each level of elements, which suits the shallow documents of these
    // tests but not the very deep trees above.
    for (const VUKSoapNode *child = node.firstChild(); child; child = child->nextSibling())
        text += child->isText() ? std::string(child->asText()->content()) : allText(*child);
    return text;
}

TEST(VUKSoapXmlReader, DivertsTheTextOfTheElementOnItsPathOnly)
{
    // Each row gives the text expected at the sink and the text expected to stay in the tree;
    // together they show that nothing arrives twice.
    const struct {
        const char *fault;
        std::string document;
        const char *diverted; // null: the element did not come
        const char *kept; // the text left in the tree, in document order
    } cases[] = {
        {"the text on the path is diverted, entities and CDATA resolved",
            "<E><B><R><F>QU&amp;J<![CDATA[D<]]>D</F><n>1</n></R></B></E>", "QU&JD<D", "1"},
        {"an element of the same name elsewhere keeps its text",
            "<E><H><R><F>head</F></R></H><B><R><F>body</F></R></B></E>", "body", "head"},
        {"only the first element on the path is diverted", "<E><B><R><F>one</F><F>two</F></R></B></E>", "one", "two"},
        {"the element's children are neither its text nor kept", "<E><B><R><F>a<c>inner</c>b</F><n>1</n></R></B></E>",
            "ab", "1"},
        {"no element on the path", "<E><B><R><G>g</G></R></B></E>", nullptr, "g"},
    };
    for (const auto &c : cases) {
        std::string diverted;
        // The path names the elements from the root down. The sink returns true to go on. The
        // reader is given a pointer to the diversion, which in turn refers to diverted, so both
        // are declared before the reader and outlive it.
        VUKSoapTextDiversion diversion{{"E", "B", "R", "F"}, [&diverted](std::string_view text) {
                                           diverted.append(text);
                                           return true;
                                       }};
        VUKSoapXmlReader reader;
        reader.divertText(&diversion);
        const auto root = reader.read(c.document);
        ASSERT_TRUE(root) << c.fault;
        // seen tells an element that came without text from one that never came; the diverted
        // string alone is empty in both cases.
        EXPECT_EQ(diversion.seen, c.diverted != nullptr) << c.fault;
        EXPECT_EQ(diverted, c.diverted ? c.diverted : "") << c.fault;
        EXPECT_EQ(allText(*root), c.kept) << c.fault;
    }

    // A sink that returns false ends the reading, and the failure names the sink's refusal rather
    // than a fault in the XML.
    VUKSoapTextDiversion refusing{{"E", "B", "R", "F"}, [](std::string_view) { return false; }};
    VUKSoapXmlReader reader;
    reader.divertText(&refusing);
    EXPECT_FALSE(reader.read("<E><B><R><F>QUJD</F></R></B></E>"));
    EXPECT_EQ(reader.failure(), VUKSoapXmlReader::Failure::TextRefused);
}

// What a diverted reading gives: the text, the rest of the tree, the failure.
struct DivertedReading {
    std::string diverted;
    std::string kept;
    VUKSoapXmlReader::Failure failure = VUKSoapXmlReader::Failure::None;
    std::string message;

    // Compares all four members, so a reading in pieces must match the whole one down to the
    // wording and line number of its message.
    bool operator==(const DivertedReading &) const = default;
};

// GoogleTest calls this to print a value in a failed comparison. It gives the length of the
// diverted text instead of thousands of characters.
void PrintTo(const DivertedReading &reading, std::ostream *out)
{
    *out << "diverted " << reading.diverted.size() << " bytes, kept \"" << reading.kept << "\", failure "
         << int(reading.failure) << " \"" << reading.message << "\"";
}

// Reads `document` with the text of E/B/R/F diverted, in pieces of `piece`
// bytes (0: whole), the sink refusing once it received `refuseAfter` bytes.
DivertedReading readDiverted(const std::string &document, std::size_t piece, std::size_t refuseAfter = SIZE_MAX)
{
    DivertedReading reading;
    VUKSoapTextDiversion diversion{{"E", "B", "R", "F"}, [&](std::string_view text) {
                                       reading.diverted.append(text);
                                       // The text is added before the check, so the call that
                                       // passes the bound is itself kept and then refused.
                                       return reading.diverted.size() <= refuseAfter;
                                   }};
    VUKSoapXmlReader reader;
    reader.divertText(&diversion);
    // Whole means one step as long as the document. An empty document never enters the loop, so
    // the step cannot hold it up.
    const std::size_t step = piece == 0 ? document.size() : piece;
    for (std::size_t at = 0; at < document.size(); at += step)
        reader.feed(std::string_view(document).substr(at, step));
    // What feed() returned is ignored on purpose: after a refusal the remaining pieces are still
    // offered, and the failure is taken from the reader at the end.
    const auto root = reader.finish();
    reading.kept = root ? allText(*root) : "";
    reading.failure = reader.failure();
    reading.message = reader.errorMessage();
    if (reading.failure != VUKSoapXmlReader::Failure::None)
        reading.diverted.clear(); // how far it got is no result: a refused reply's text is dropped
    return reading;
}

// A long diverted text (the shape of a page image in a reply) read as it
// arrives gives what the whole document gives, whatever lies within the text
// or after it: what XML reads as it stands may go to the sink without the
// parser, but references, sections, markup, line ends, other bytes and other
// encodings are read as XML reads them, and a fault found later names its line.
TEST(VUKSoapXmlReader, ReadsADivertedTextInPiecesAsWhole)
{
    // 1500 times four characters, 6000 bytes in all, so the smaller piece sizes below cut the text
    // many times.
    std::string base64;
    for (int i = 0; i < 1500; ++i)
        base64 += "QUJD";
    std::string wrapped;
    // Gives 79 lines: 78 full ones of 76 characters and a last one of 72, as substr() stops at the
    // end.
    for (std::size_t at = 0; at < base64.size(); at += 76)
        wrapped += base64.substr(at, 76) + "\n";
    const auto document = [](const std::string &text, const std::string &after = "<n>1</n>") {
        return "<E><B><R><F>" + text + "</F>" + after + "</R></B></E>";
    };
    // The byte order mark of little-endian UTF-16.
    const std::string bom16 = "\xff\xfe";
    std::string utf16 = bom16;
    // A zero byte after each character makes a little-endian UTF-16 unit. This works for E9 too,
    // because U+0000 to U+00FF have the same numbers as the Latin-1 bytes.
    for (const char c : document(base64.substr(0, 2000) + "\xe9" + base64.substr(0, 2000)))
        utf16 += std::string{c, '\0'};
    const struct {
        const char *fault;
        std::string document;
        VUKSoapXmlReader::Failure failure;
    } cases[] = {
        {"a long text read whole", document(base64), VUKSoapXmlReader::Failure::None},
        {"lines and tabs are text as they stand", document(wrapped + "\t" + wrapped), VUKSoapXmlReader::Failure::None},
        {"carriage returns become line feeds", document(base64 + "\r\n" + base64 + "\r" + base64),
            VUKSoapXmlReader::Failure::None},
        {"references are resolved", document(base64 + "&amp;&#65;&lt;" + base64), VUKSoapXmlReader::Failure::None},
        {"a section, a comment and a child", document(base64 + "<![CDATA[<x>]]><!-- c --><c>in</c>" + base64),
            VUKSoapXmlReader::Failure::None},
        {"text beyond ASCII", document(base64 + "\xc3\xa9\xe2\x82\xac" + base64), VUKSoapXmlReader::Failure::None},
        {"a text of another encoding",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + document(base64 + "\xe9" + base64),
            VUKSoapXmlReader::Failure::None},
        {"a document in UTF-16", utf16, VUKSoapXmlReader::Failure::None},
        {"bytes that are no UTF-8", document(base64 + "\xff" + base64), VUKSoapXmlReader::Failure::NotWellFormed},
        {"a control character", document(base64 + "\x01" + base64), VUKSoapXmlReader::Failure::NotWellFormed},
        {"\"]]>\" in text", document(base64 + "]]>" + base64), VUKSoapXmlReader::Failure::NotWellFormed},
        {"a bare ampersand", document(base64 + "&" + base64), VUKSoapXmlReader::Failure::NotWellFormed},
        {"a fault lines after the text", document(wrapped, "\n\n<n>1</m>"), VUKSoapXmlReader::Failure::NotWellFormed},
        {"the text never ends", "<E><B><R><F>" + wrapped, VUKSoapXmlReader::Failure::NotWellFormed},
    };
    for (const auto &c : cases) {
        // The whole reading is checked against the table for its failure only; it then serves as
        // the expected result for every piece size.
        const DivertedReading whole = readDiverted(c.document, 0);
        EXPECT_EQ(whole.failure, c.failure) << c.fault << ": " << whole.message;
        // Single bytes cut inside every reference, section marker and multibyte character; the
        // larger sizes leave long runs of plain text within one piece.
        for (const std::size_t piece : {1, 7, 300, 1000, 4096, 16384}) {
            EXPECT_EQ(readDiverted(c.document, piece), whole) << c.fault << ", in pieces of " << piece;
        }
    }

    // A sink that refuses the text stops the reading, piece by piece too.
    for (const std::size_t piece : {0, 300, 4096}) {
        // 2000 of the 6000 bytes are accepted, so the refusal comes in the middle of the text.
        const DivertedReading refused = readDiverted(document(base64), piece, 2000);
        EXPECT_EQ(refused.failure, VUKSoapXmlReader::Failure::TextRefused) << piece;
    }
}

TEST(VUKSoapXmlReader, RefusesBadInputWithAClearReason)
{
    using Failure = VUKSoapXmlReader::Failure;
    std::string deep;
    // These elements are never closed either, so the depth has to be refused on the way down,
    // before the missing end tags could be reported.
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    const struct {
        const char *name;
        std::string document;
        Failure failure;
        const char *message;
    } cases[] = {
        {"truncated", "<a><b>text</b", Failure::NotWellFormed, "line 1"},
        {"empty", "", Failure::NotWellFormed, "empty"},
        {"not UTF-8", "<a>\xff\xfe</a>", Failure::NotWellFormed, "UTF-8"},
        {"overlong UTF-8 in CDATA", "<a><![CDATA[x\xc1\xbd]]></a>", Failure::NotWellFormed, "UTF-8"},
        {"external entity", "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
            Failure::DoctypeRefused, "document type"},
        {"billion laughs",
            "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;&c;&c;</l>",
            Failure::DoctypeRefused, "document type"},
        {"undeclared entity", "<a>&lol;</a>", Failure::NotWellFormed, "lol"},
        {"two roots", "<a/><b/>", Failure::NotWellFormed, "Extra content"},
        {"text only", "just text", Failure::NotWellFormed, ""},
        {"too deep", deep, Failure::TooDeep, "nested too deeply"},
    };
    for (const auto &c : cases) {
        VUKSoapXmlReader reader;
        EXPECT_FALSE(reader.read(c.document)) << c.name;
        EXPECT_EQ(reader.failure(), c.failure) << c.name;
        // Only a fragment of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(reader.errorMessage().find(c.message), std::string::npos) << c.name << ": " << reader.errorMessage();
        // Messages must stay on one line, so a line break passed on from the parser's own text
        // would fail here.
        EXPECT_EQ(reader.errorMessage().find('\n'), std::string::npos) << c.name;
    }
}

TEST(VUKSoapXmlReader, RefusesEveryHostileDocument)
{
    using Failure = VUKSoapXmlReader::Failure;
    // One reader serves all rows, so every refusal must also leave it fit for the next document.
    VUKSoapXmlReader reader;
    // Shows first that a harmless document with the same root name is accepted, so the refusals
    // below come from what the rows add.
    ASSERT_TRUE(reader.read("<Envelope/>")) << reader.errorMessage();
    for (const VUKHostileXml &row : VUKHostileXml::documents("Envelope")) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(reader.read(row.document));
        // There is no default branch: a row with a new kind of refusal would only be checked for
        // being refused, so a new kind needs its own case here.
        switch (row.refusal) {
        case VUKHostileXml::Refusal::DocumentType: EXPECT_EQ(reader.failure(), Failure::DoctypeRefused); break;
        case VUKHostileXml::Refusal::NotWellFormed: EXPECT_EQ(reader.failure(), Failure::NotWellFormed); break;
        case VUKHostileXml::Refusal::TooDeep: EXPECT_EQ(reader.failure(), Failure::TooDeep); break;
        case VUKHostileXml::Refusal::TooManyAttributes: EXPECT_EQ(reader.failure(), Failure::TooManyAttributes); break;
        }
        EXPECT_FALSE(reader.errorMessage().empty());
    }
}

TEST(VUKSoapXmlReader, EnforcesItsSizeAndNodeLimits)
{
    VUKSoapXmlReaderLimits small;
    small.maximumSize = 16;
    VUKSoapXmlReader sizeBound(small);
    // Three characters of start tag, nine digits and four of end tag make exactly 16 bytes, which
    // is allowed; the tenth digit below makes 17.
    EXPECT_TRUE(sizeBound.read("<a>012345678</a>"));
    EXPECT_FALSE(sizeBound.read("<a>0123456789</a>"));
    EXPECT_EQ(sizeBound.failure(), VUKSoapXmlReader::Failure::TooLarge);

    VUKSoapXmlReaderLimits few;
    few.maximumNodes = 4;
    VUKSoapXmlReader nodeBound(few);
    // The elements a, b and c and the text t make four nodes, so text counts too. The next
    // document has five elements.
    EXPECT_TRUE(nodeBound.read("<a><b/>t<c/></a>"));
    EXPECT_FALSE(nodeBound.read("<a><b/><c/><d/><e/></a>"));
    EXPECT_EQ(nodeBound.failure(), VUKSoapXmlReader::Failure::TooManyNodes);
}

// Builds attributes with numbered names, since repeating a name within one tag would be a
// different fault. Each starts with a space, so the result can follow an element name directly.
std::string attributes(int count, const char *name = "a")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + std::string(name) + std::to_string(i) + "=\"v\"";
    return text;
}

TEST(VUKSoapXmlReader, BoundsTheAttributesOfOneElement)
{
    VUKSoapXmlReaderLimits limits;
    limits.maximumAttributes = 3;
    // With a bound of 3, one declaration and three attributes make four and are refused, while two
    // elements with three each pass because the count starts afresh for each tag.
    const struct {
        const char *name;
        std::string document;
        bool read;
    } cases[] = {
        {"at the bound", "<a" + attributes(3) + "/>", true},
        {"beyond the bound", "<a><b" + attributes(4) + "></b></a>", false},
        {"namespace declarations count", "<a xmlns:p=\"urn:p\"" + attributes(3) + "/>", false},
        {"quoted values do not count", "<a x=\"=>\" y='\"=' z=\"a'b=c\"/>", true},
        {"spread over elements", "<a" + attributes(3) + "><b" + attributes(3) + "/></a>", true},
        {"markup that only looks like a tag",
            "<?pi <p" + attributes(4) + "?><a><!-- <c" + attributes(4) + " --><![CDATA[<d" + attributes(4) + "]]></a>",
            true},
    };
    for (const auto &c : cases) {
        VUKSoapXmlReader reader(limits);
        EXPECT_EQ(reader.read(c.document) != nullptr, c.read) << c.name << ": " << reader.errorMessage();
        // A refusal must come from the attribute bound; any other failure would mean that the row
        // tests something else.
        EXPECT_EQ(reader.failure() == VUKSoapXmlReader::Failure::TooManyAttributes, !c.read) << c.name;
    }

    // Tens of thousands of attributes in one tag, which libxml2 alone would
    // take many seconds over, are refused before it parses them.
    VUKSoapXmlReader reader;
    EXPECT_FALSE(reader.read("<a" + attributes(20'000) + "/>"));
    EXPECT_EQ(reader.failure(), VUKSoapXmlReader::Failure::TooManyAttributes);
}

TEST(VUKSoapXmlReader, BoundsTheNamespaceDeclarationsInForce)
{
    VUKSoapXmlReaderLimits limits;
    limits.maximumNamespacesInScope = 3;
    // The bound of 3 is on declarations in force at one point. In the last row p, q and r make
    // three, the first b gives two back when it ends, and the second b brings the count to three
    // again.
    const struct {
        const char *name;
        std::string document;
        bool read;
    } cases[] = {
        {"nested up to the bound", "<a xmlns:p='urn:p'><b xmlns:q='urn:q'><c xmlns:r='urn:r'/></b></a>", true},
        {"nested beyond the bound", "<a xmlns:p='urn:p'><b xmlns:q='urn:q' xmlns:r='urn:r'><c xmlns='urn:d'/></b></a>",
            false},
        {"ended elements give theirs back",
            "<a xmlns:p='urn:p'><b xmlns:q='urn:q' xmlns:r='urn:r'/><b xmlns:q='urn:q' xmlns:r='urn:r'/></a>", true},
    };
    for (const auto &c : cases) {
        VUKSoapXmlReader reader(limits);
        EXPECT_EQ(reader.read(c.document) != nullptr, c.read) << c.name << ": " << reader.errorMessage();
        // As with attributes, the reason has to be this bound and no other.
        EXPECT_EQ(reader.failure() == VUKSoapXmlReader::Failure::TooManyNamespaces, !c.read) << c.name;
    }
}

} // namespace
