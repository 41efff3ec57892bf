#include "VUKShortcutKeysDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

VUKShortcutKeysDialog::VUKShortcutKeysDialog(const QString &title, const QString &list, QWidget *parent)
    : QDialog(parent), m_list(new QPlainTextEdit(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ShortcutKeys"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_list->setPlainText(list);

    // The keys line up in one column: the tab stop lies past the longest keys.
    const QFontMetrics metrics(m_list->font());
    const QStringList lines = list.split(u'\n');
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
            tab < 0 ? metrics.horizontalAdvance(line) : tabStop + metrics.horizontalAdvance(line.mid(tab + 1)));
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
