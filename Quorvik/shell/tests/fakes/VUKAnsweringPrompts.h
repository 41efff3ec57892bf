#pragma once

#include "VUKPrompts.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>

// Answers every alert at once with the answer set beforehand, instead of
// showing it, and keeps the alerts asked. An answer for a receiver already
// gone is dropped, as the program's prompts do.
class VUKAnsweringPrompts : public VUKPrompts {
public:
    int answer = 1;
    // When not empty, the next alerts take these answers in turn instead.
    std::deque<int> answers;
    bool suppress = false;
    QList<Alert> asked;

    QObject *beginAlert(QWidget *, const Alert &alert, QObject *receiver, AlertEnd end) override
    {
        asked.append(alert);
        int given = answer;
        if (!answers.empty()) {
            given = answers.front();
            answers.pop_front();
        }
        const QPointer<QObject> alive(receiver);
        if (end && (!receiver || alive))
            end(given, suppress);
        return nullptr;
    }

    void beginValidationSheet(QWidget *, QObject *receiver, std::function<void()> end) override
    {
        const QPointer<QObject> alive(receiver);
        if (end && (!receiver || alive))
            end();
    }
};
