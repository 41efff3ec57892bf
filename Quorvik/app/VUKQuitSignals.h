#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM (Ctrl+C in the terminal that started the program,
// or a polite kill) into a quit on the main thread, so that the open set is
// saved and the program ends normally instead of being cut off. One instance
// per process.
class VUKQuitSignals : public QObject {
    Q_OBJECT

public:
    explicit VUKQuitSignals(QObject *parent = nullptr);
    ~VUKQuitSignals() override;

Q_SIGNALS:
    void quitRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
