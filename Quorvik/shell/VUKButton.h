#pragma once

#include <QCursor>
#include <QPushButton>

#include <optional>

// A push button that shows its own mouse cursor while the pointer is over it.
class VUKButton : public QPushButton {
    Q_OBJECT

public:
    explicit VUKButton(QWidget *parent = nullptr);

    std::optional<QCursor> buttonCursor() const { return m_cursor; }
    // No cursor: the usual one.
    void setButtonCursor(const std::optional<QCursor> &cursor);

private:
    std::optional<QCursor> m_cursor;
};
