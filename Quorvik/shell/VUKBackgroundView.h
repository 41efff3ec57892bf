#pragma once

#include <QWidget>

// A window background: a blue-grey base with a darker top line and a shaded
// band of 48 points fading into the base below it.
class VUKBackgroundView : public QWidget {
    Q_OBJECT

public:
    explicit VUKBackgroundView(QWidget *parent = nullptr);

    void redrawView();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};
