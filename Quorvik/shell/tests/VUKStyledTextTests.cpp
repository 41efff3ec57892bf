/*
 * Checks that HTML turned into styled text loses its own fonts and italics but keeps its bold
 * parts. The result is loaded into a QTextDocument by runsOf() and compared run by run with the
 * system font, so the test depends on what is displayed and not on how the markup is written.
 */
#include "VUKStringExtensionsStyledText.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct TextRun {
    QString text;
    bool bold;
    bool italic;
    QString family;
    qreal pointSize;
};

// A fragment is a stretch of text with one character format, so neighbouring pieces whose formats
// have become equal come back as a single run. Block boundaries are not recorded.
std::vector<TextRun> runsOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font();
            runs.push_back({fragment.text(), font.bold(), font.italic(), font.family(), font.pointSizeF()});
        }
    }
    return runs;
}

} // namespace

TEST(VUKStyledTextTest, RunsTakeTheSystemFontAndKeepBold)
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The entities are unescaped before the HTML is read.
    const QString styled = VUKStringExtensions::attributedStringFromHTMLString(
        QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; <font face=\"Courier\" size=\"7\">plain</font> <i>slanted</i>"));
    ASSERT_FALSE(styled.isNull());
    const std::vector<TextRun> runs = runsOf(styled);
    // Once every run has the same font, all but the bold one are a single run.
    ASSERT_EQ(runs.size(), 2u);
    // The space after the bold word lies outside its tag and so opens the second run, which joins
    // the former Courier text, another space and the former italics.
    const std::vector<std::pair<QString, bool>> expected = {{"Bold", true}, {" plain slanted", false}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].first);
        EXPECT_EQ(runs[i].bold, expected[i].second) << runs[i].text.toStdString();
        EXPECT_FALSE(runs[i].italic) << "the run's whole font is replaced";
        EXPECT_EQ(runs[i].family, system.family()) << runs[i].text.toStdString();
        EXPECT_EQ(runs[i].pointSize, system.pointSizeF()) << runs[i].text.toStdString();
    }
    // A null input gives a null result, not an empty styled text.
    EXPECT_TRUE(VUKStringExtensions::attributedStringFromHTMLString(QString()).isNull());
}
