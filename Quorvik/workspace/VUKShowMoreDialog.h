#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class VUKOnlineServiceLinks;
class VUKUserDefaults;
class VUKValidator;

// The full search of a field's dictionary, opened from the pick list's
// "More": a search field, up to 100 suggestions from the dictionary and the
// recently used words, an auto-completion box (the "isAutoComplete"
// preference), OK and Cancel. The word typed or picked is itemText(); the
// dialog ends with 1 for OK and 0 for Cancel. The arrow keys move through
// the suggestions while the search field keeps the keyboard; a deletion
// does not complete the text again. One to three hints show, chosen by the
// clock. Help opens the application's online help ("LinkOnlineHelp") through
// the online service it is given (none: a beep).
class VUKShowMoreDialog : public QDialog {
    Q_OBJECT
public:
    // `validator` and `defaults` are lent; `defaults` is required.
    VUKShowMoreDialog(const QString &text, const QString &dictionary, VUKValidator *validator, QWidget *parent,
        VUKUserDefaults *defaults, std::int64_t secondsSince1970 = -1);

    // Lent; none: Help beeps.
    void setOnlineServiceLinks(VUKOnlineServiceLinks *links) { m_links = links; }

    QString itemText() const;
    // OK is enabled exactly when the search text is not empty.
    bool allowsSuggestion() const;
    const QStringList &items() const { return m_items; }

    QLineEdit *searchField() const { return m_search; }
    QListWidget *listTable() const { return m_list; }
    QCheckBox *autoCompleteCheckBox() const { return m_autoComplete; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *helpButton() const { return m_help; }
    QLabel *helpText(int index) const { return m_hints[index]; }

    void generateSuggestionList();
    void ok();
    void cancel() { done(0); }
    // Opens the help on suggestions; a beep when it cannot be opened.
    void showSuggestionList();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void searchTextEdited();
    void suggestionChanged(int row);
    void autoCompleteCheckBoxChanged(bool on);

    VUKValidator *m_validator;
    VUKUserDefaults *m_defaults;
    VUKOnlineServiceLinks *m_links = nullptr;
    QString m_dictionary;
    QStringList m_items;
    bool m_inSelection = false;
    bool m_deleteKeyPressed = false;
    QLineEdit *m_search;
    QListWidget *m_list;
    QCheckBox *m_autoComplete;
    QPushButton *m_ok;
    QPushButton *m_help = nullptr;
    QLabel *m_hints[3];
};
