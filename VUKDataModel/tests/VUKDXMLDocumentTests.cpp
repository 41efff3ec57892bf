/*
 * Checks that XML text becomes a tree that can be walked element by element, and that malformed or
 * forbidden input gives no document but an error. Documents are parsed from bytes in memory,
 * except for the one that tests a file that can't be read. Refused text reports NotWellFormed and
 * a missing file ReadFailed, so callers can tell the two apart.
 */
#include "VUKDXMLDocument.h"

#include "VUKHostileXml.h"
#include "VUKTestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(VUKDXMLDocumentTest, WalksElementsInDocumentOrder)
{
    const auto document = VUKDXMLDocument::fromData(R"(<?xml version="1.0"?>
<Batch xmlns="urn:b" xmlns:p="urn:p">
  <Document p:kind="first">
    <Table type="single">text <b>bold</b> tail</Table>
  </Document>
  <!-- comment -->
  <Document status="done"><Line/></Document>
  <p:Extra/>
</Batch>)");
    ASSERT_TRUE(document);
    QStringList names;
    // The walk goes to the first child, then the next sibling, then back up, and ends with a null
    // element after the last one. Text and comments are passed over.
    for (VUKDXMLElement element = document->rootElement(); !element.isNull(); element = element.nextTreeElement())
        names.append(element.name());
    EXPECT_EQ(names, QStringList({"Batch", "Document", "Table", "b", "Document", "Line", "p:Extra"}));

    const VUKDXMLElement first = document->rootElement().nextTreeElement();
    EXPECT_EQ(first.attribute(QStringLiteral("p:kind")), "first");
    // Attributes are found by the name as written, prefix included.
    EXPECT_TRUE(first.attribute(QStringLiteral("kind")).isNull());
    const VUKDXMLElement table = first.nextTreeElement();
    // The text of an element includes that of its descendants, in document order.
    EXPECT_EQ(table.text(), "text bold tail");
    EXPECT_EQ(table.attribute(QStringLiteral("type")), "single");
    // From Table the next element is b, and the one after it is the second Document.
    EXPECT_EQ(table.nextTreeElement().nextTreeElement().attribute(QStringLiteral("status")), "done");
    EXPECT_TRUE(VUKDXMLElement().nextTreeElement().isNull());
}

TEST(VUKDXMLDocumentTest, RefusesWhatIsNotASafeWellFormedDocument)
{
    // The last input is properly closed but nested 10,000 deep, and the two with a DOCTYPE are
    // refused as well; all share one error code.
    const QByteArray inputs[] = {
        "",
        "<open>",
        "<a/><b/>",
        R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><a>&e;</a>)",
        R"(<!DOCTYPE a SYSTEM "http://127.0.0.1:9/a.dtd"><a/>)",
        QByteArray("<a>").repeated(10000) + QByteArray("</a>").repeated(10000),
    };
    for (const QByteArray &input : inputs) {
        VUKError error;
        EXPECT_FALSE(VUKDXMLDocument::fromData(input, &error)) << input.left(60).toStdString();
        EXPECT_TRUE(error.is(VUKDXMLDocument::ErrorDomain, VUKDXMLDocument::NotWellFormed));
    }
    VUKError error;
    EXPECT_FALSE(VUKDXMLDocument::fromFile(QDir(VUKTestEnvironment::homePath()).filePath("missing.xml"), &error));
    EXPECT_TRUE(error.is(VUKDXMLDocument::ErrorDomain, VUKDXMLDocument::ReadFailed));
}

TEST(VUKDXMLDocumentTest, RefusesEveryHostileDocument)
{
    // Shows that a plain document with this root is accepted, so the refusals below are not due to
    // the root name.
    ASSERT_TRUE(VUKDXMLDocument::fromData("<Library/>"));
    for (const VUKHostileXml &row : VUKHostileXml::documents("Library")) {
        SCOPED_TRACE(row.name);
        VUKError error;
        EXPECT_FALSE(VUKDXMLDocument::fromData(QByteArray::fromStdString(row.document), &error));
        EXPECT_TRUE(error.is(VUKDXMLDocument::ErrorDomain, VUKDXMLDocument::NotWellFormed));
    }
}
