/*
 * Remembers an optional cursor and applies it at once, or removes the widget's own.
 */
#include "VUKButton.h"

VUKButton::VUKButton(QWidget *parent) : QPushButton(parent)
{
}

void VUKButton::setButtonCursor(const std::optional<QCursor> &cursor)
{
    m_cursor = cursor;
    if (m_cursor)
        setCursor(*m_cursor);
    else
        unsetCursor();
}
