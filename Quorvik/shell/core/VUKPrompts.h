#pragma once

#include <QEventLoop>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// The questions and notices every window puts to the user, with the
// "DoNotShowMessageAgain" box where asked for. Windows hand over plain texts
// already looked up; the program shows them as message boxes
// (VUKMessageBoxPrompter), tests answer them with a fake. No window builds a
// message box of its own: the program makes one prompter and hands it to
// every window that asks or tells (VUKProgram).
class VUKPrompts {
public:
    enum class Icon { None, Information, Warning, Question };
    enum class Modality { Window, Application };

    struct Alert {
        QString objectName; // names the shown window, for finding it
        Icon icon = Icon::None;
        QString windowTitle;
        QString text; // the bold message
        QString informativeText;
        QString defaultButton; // answer 1; empty: the standard "OK"
        // answer 0; none: no second button; an empty text: the standard "Cancel"
        std::optional<QString> alternateButton;
        // answer -1 (a third choice, such as "Quit Without Saving"); none: no
        // third button. Escape never chooses it.
        std::optional<QString> otherButton;
        bool suppressionBox = false;
        Modality modality = Modality::Window;
        // The texts can be selected and copied (an address the user takes elsewhere).
        bool selectableText = false;
    };
    // The answer as implementations report it (1: the default button; 0: the
    // alternate button or Escape; -1: the other button) and whether the
    // suppression box was ticked. Callers that read the answer take the
    // question form below.
    using AlertEnd = std::function<void(int answer, bool suppress)>;
    // A question's answer: the button that ended it (Escape and closing the
    // window choose the alternate button, or the default one where there is
    // no alternate).
    enum class Answer { Default, Alternate, Other };
    using QuestionEnd = std::function<void(Answer answer, bool suppress)>;

    virtual ~VUKPrompts() = default;

    // Shows `alert` on `window` (none: a window of its own) and returns what
    // shows it, or null. `end` (may be empty) runs once after the alert has
    // gone, and only while `receiver` (when given) still exists.
    virtual QObject *beginAlert(QWidget *window, const Alert &alert, QObject *receiver, AlertEnd end) = 0;

    // The question form of beginAlert(): `end` hears which button was chosen.
    QObject *beginQuestion(QWidget *window, const Alert &alert, QObject *receiver, QuestionEnd end)
    {
        AlertEnd answered;
        if (end)
            answered = [end = std::move(end)](int code, bool suppress) { end(answerFor(code), suppress); };
        return beginAlert(window, alert, receiver, std::move(answered));
    }

    // The button an alert's answer names.
    static Answer answerFor(int code)
    {
        return code == 1 ? Answer::Default : (code == -1 ? Answer::Other : Answer::Alternate);
    }

    // Shows `alert` and waits for its answer, serving events meanwhile (as
    // an application-modal question does): for the few questions whose
    // answer the caller needs before it goes on, such as a failed save at quit.
    Answer ask(QWidget *window, const Alert &alert)
    {
        std::optional<Answer> answer;
        QEventLoop answered;
        beginQuestion(window, alert, nullptr, [&answer, &answered](Answer chosen, bool) {
            answer = chosen;
            answered.quit();
        });
        if (!answer)
            answered.exec();
        return *answer;
    }

    // Tells the keyer that the page holds invalid fields, as a sheet on
    // `window`. `end` (may be empty) runs once the sheet has gone, and only
    // while `receiver` (when given) still exists.
    virtual void beginValidationSheet(QWidget *window, QObject *receiver, std::function<void()> end) = 0;
};
