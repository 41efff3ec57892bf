/*
 * Feeds small XML files to VUKXMLEventParser and records the element starts it reports. The parser
 * reads from a path, so parse() first writes the text to a file in the test home; a Collected
 * delegate then gathers names and ids in document order.
 */
#include "VUKXMLEventParser.h"

#include "VUKHostileXml.h"
#include "VUKTestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes `contents` to a file of the test's home and parses it, collecting
// the names of the elements started and the "id" attribute of each.
struct Collected : VUKXMLEventParser::Delegate {
    QStringList names;
    QStringList ids;
    void parserDidStartElement(const VUKXMLEventParser::ElementStart &element) override
    {
        names.append(QString::fromUtf8(element.name()));
        ids.append(element.attribute("id"));
    }
};

// Also returns false when the file cannot be written in full, so a test that expects a refusal
// relies on the write having worked.
bool parse(const QByteArray &contents, Collected &collected)
{
    const QString path = QDir(VUKTestEnvironment::homePath()).filePath(QStringLiteral("events.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    file.close();
    return VUKXMLEventParser::parseFile(path, collected);
}

} // namespace

TEST(VUKXMLEventParserTest, TellsEachElementStartWithItsQualifiedNameAndAttributes)
{
    Collected collected;
    ASSERT_TRUE(
        parse(R"(<b:BatchData xmlns:b="urn:batch"><b:Document id="1"/><Line id="a&amp;b"/></b:BatchData>)", collected));
    EXPECT_EQ(collected.names, QStringList({"b:BatchData", "b:Document", "Line"}));
    // An element without the attribute adds a null string, which keeps both lists the same length,
    // and &amp; arrives decoded.
    EXPECT_EQ(collected.ids, QStringList({QString(), "1", "a&b"}));
}

TEST(VUKXMLEventParserTest, RefusesEveryHostileDocument)
{
    for (const VUKHostileXml &row : VUKHostileXml::documents("BatchData")) {
        SCOPED_TRACE(row.name);
        Collected collected;
        EXPECT_FALSE(parse(QByteArray::fromStdString(row.document), collected));
    }
    Collected missing;
    EXPECT_FALSE(VUKXMLEventParser::parseFile(QDir(VUKTestEnvironment::homePath()).filePath("missing.xml"), missing));
}
