// Styled text: HTML laid out in the system font.
#include "VUKStringExtensionsStyledText.h"

#include "VUKStringExtensions.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace VUKStringExtensions {

QString attributedStringFromHTMLString(const QString &html)
{
    // Fonts need a QGuiApplication; under a plain QCoreApplication, or with none, the cast gives
    // null and the result is a null string.
    if (html.isNull() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QTextDocument document;
    document.setHtml(stringByUnescapingXMLEntities(html));
    const QFont systemFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            // Read before the font is replaced, as the weight is the one font property carried
            // over; a semi-bold run falls below the threshold and becomes regular.
            const bool bold = format.fontWeight() >= QFont::Bold;
            QFont font = systemFont;
            font.setBold(bold);
            // FontPropertiesAll overwrites family, size and italics as well, while colours and
            // other non-font properties stay from the fragment's own format.
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            // Keeping the anchor at the fragment's start selects exactly this run, so
            // setCharFormat() touches no other text.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    document.setDefaultFont(systemFont);
    return document.toHtml();
}

} // namespace VUKStringExtensions
