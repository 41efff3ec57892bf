#pragma once

#include <QObject>

// Return presses the push or tool button that has the keyboard, in the
// program's windows that are not dialogs (VUKReturnKey decides); dialogs keep
// their own rules of default and auto-default buttons. Installed once on the
// application object as an event filter of its keys.
class VUKReturnKeyButtons : public QObject {
    Q_OBJECT

public:
    explicit VUKReturnKeyButtons(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
