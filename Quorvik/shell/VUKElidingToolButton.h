#pragma once

#include <QToolButton>

// A text tool button for strips that may be narrower than all their texts:
// it asks for room for its whole text, but when a layout gives it less it
// shows the text cut at the end with an ellipsis ("Handwriting Sa…")
// instead of clipping both ends, and its tooltip always holds the whole
// text.
class VUKElidingToolButton : public QToolButton {
    Q_OBJECT

public:
    explicit VUKElidingToolButton(const QString &text, QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn at the present width.
    QString shownText() const;
    // The width the button needs to show `title` whole.
    int widthForText(const QString &title) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
