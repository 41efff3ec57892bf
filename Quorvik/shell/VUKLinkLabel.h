#pragma once

#include <QLabel>

// A label whose links the keyboard reaches: Tab and Shift+Tab stop once on
// each link, in order, and then go on to the next control, both ways; Return
// or Space follows the link that has the keyboard (linkActivated). While its
// text holds no link it is no stop at all. Rich text, links followed by mouse
// and keyboard.
//
// A plain QLabel stops first on itself with no link chosen (where Return does
// nothing), and walking back from its first link finds that link again, so
// Shift+Tab never leaves it.
class VUKLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit VUKLinkLabel(const QString &text = QString(), QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool hasLink() const;
};
