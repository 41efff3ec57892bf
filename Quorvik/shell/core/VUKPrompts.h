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
// (VUKMessageBoxPrompter), tests answer them with a fake.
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
    // The answer (1: the default button; 0: the alternate button or Escape;
    // -1: the other button) and whether the suppression box was ticked.
    using AlertEnd = std::function<void(int answer, bool suppress)>;

    virtual ~VUKPrompts() = default;

    // Shows `alert` on `window` (none: a window of its own) and returns what
    // shows it, or null. `end` (may be empty) runs once after the alert has
    // gone, and only while `receiver` (when given) still exists.
    virtual QObject *beginAlert(QWidget *window, const Alert &alert, QObject *receiver, AlertEnd end) = 0;

    // Shows `alert` and waits for its answer, serving events meanwhile (as
    // an application-modal question does): for the few questions whose
    // answer the caller needs before it goes on, such as a failed save at quit.
    int answerOf(QWidget *window, const Alert &alert)
    {
        std::optional<int> answer;
        QEventLoop answered;
        beginAlert(window, alert, nullptr, [&answer, &answered](int code, bool) {
            answer = code;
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
