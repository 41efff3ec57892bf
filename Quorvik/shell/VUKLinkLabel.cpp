#include "VUKLinkLabel.h"

#include <QFocusEvent>
#include <QTextBlock>
#include <QTextDocument>

VUKLinkLabel::VUKLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

void VUKLinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Come by Tab, the first link has the keyboard at once; by Shift+Tab, the
    // last. A text without a link is no stop: the keyboard goes on its way.
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (!forward && event->reason() != Qt::BacktabFocusReason)
        return;
    if (!hasLink())
        QWidget::focusNextPrevChild(forward);
    else if (!hasSelectedText())
        QLabel::focusNextPrevChild(forward);
}

bool VUKLinkLabel::focusNextPrevChild(bool next)
{
    const int before = hasSelectedText() ? selectionStart() : -1;
    if (!QLabel::focusNextPrevChild(next))
        return false; // it left the label itself
    if (before < 0 || selectionStart() != before)
        return true; // on to another link
    // The walk found the link that had the keyboard: leave the label.
    return QWidget::focusNextPrevChild(next);
}

bool VUKLinkLabel::hasLink() const
{
    QTextDocument document;
    document.setHtml(text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor())
                return true;
        }
    }
    return false;
}
