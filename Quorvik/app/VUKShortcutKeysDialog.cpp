#include "VUKShortcutKeysDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

VUKShortcutKeysDialog::VUKShortcutKeysDialog(const QString &title, const QString &list, QWidget *parent)
    : QDialog(parent), m_list(new QPlainTextEdit(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ShortcutKeys"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A heading (a line without keys) reads as one: bold, after an empty
    // line that ends the list above it.
    QStringList shown;
    for (const QString &line : list.split(u'\n')) {
        if (isHeading(line) && !shown.isEmpty())
            shown.append(QString());
        shown.append(line);
    }
    m_list->setPlainText(shown.join(u'\n'));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (QTextBlock block = m_list->document()->begin(); block.isValid(); block = block.next()) {
        if (!isHeading(block.text()) || block.text().isEmpty())
            continue;
        QTextCursor heading(block);
        heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        heading.mergeCharFormat(bold);
    }

    // The keys line up in one column: the tab stop lies past the longest keys.
    const QFontMetrics metrics(m_list->font());
    QFont boldFont = m_list->font();
    boldFont.setBold(true);
    const QFontMetrics boldMetrics(boldFont);
    const QStringList lines = shown;
    int keysWidth = 0;
    int linesWidth = 0;
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab >= 0)
            keysWidth = std::max(keysWidth, metrics.horizontalAdvance(line.left(tab)));
    }
    const int tabStop = keysWidth + metrics.horizontalAdvance(QStringLiteral("MM"));
    m_list->setTabStopDistance(tabStop);
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        linesWidth = std::max(linesWidth,
            tab < 0 ? boldMetrics.horizontalAdvance(line) : tabStop + metrics.horizontalAdvance(line.mid(tab + 1)));
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);

    // The whole list where the screen has room; else as much as two thirds
    // of the screen's height shows, and the rest scrolls.
    const QRect area = (parent ? parent->screen() : screen())->availableGeometry();
    const int frame = 2 * m_list->frameWidth() + 2 * int(m_list->document()->documentMargin());
    const int wanted = int(lines.size()) * metrics.lineSpacing() + frame;
    m_list->setMinimumWidth(std::min(linesWidth + frame + metrics.horizontalAdvance(u'M') * 2, area.width() * 2 / 3));
    m_list->setMinimumHeight(std::min(wanted, area.height() * 2 / 3));
    m_list->setFocus();
}

bool VUKShortcutKeysDialog::isHeading(const QString &line)
{
    return !line.contains(u'\t');
}
