#include "VUKShowMoreDialog.h"

#include "VUKBundle.h"
#include "VUKFConstants.h"
#include "VUKOnlineServiceLinks.h"
#include "VUKPickListLogic.h"
#include "VUKUserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

VUKShowMoreDialog::VUKShowMoreDialog(const QString &text, const QString &dictionary, VUKValidator *validator,
    QWidget *parent, VUKUserDefaults *defaults, std::int64_t secondsSince1970)
    : QDialog(parent),
      m_validator(validator),
      m_defaults(defaults),
      m_dictionary(dictionary),
      m_search(new QLineEdit(this)),
      m_list(new QListWidget(this)),
      m_autoComplete(new QCheckBox(VUKBundle::text("ShowMoreAutoComplete"), this)),
      m_ok(nullptr)
{
    setWindowTitle(VUKBundle::text("ShowMoreTitle"));
    auto *layout = new QVBoxLayout(this);
    const char *hintKeys[] = {"ShowMoreHint0", "ShowMoreHint1", "ShowMoreHint2"};
    for (int i = 0; i < 3; ++i) {
        m_hints[i] = new QLabel(VUKBundle::text(hintKeys[i]), this);
        m_hints[i]->setWordWrap(true);
        layout->addWidget(m_hints[i]);
    }
    layout->addWidget(m_search);
    layout->addWidget(m_list);
    layout->addWidget(m_autoComplete);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(VUKBundle::text("OKButton"), QDialogButtonBox::AcceptRole);
    QPushButton *cancelButton = buttons->addButton(VUKBundle::text("CancelButton"), QDialogButtonBox::RejectRole);
    m_help = buttons->addButton(VUKBundle::text("ShowMoreHelp"), QDialogButtonBox::HelpRole);
    m_help->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this, &VUKShowMoreDialog::showSuggestionList);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &VUKShowMoreDialog::ok);
    connect(cancelButton, &QPushButton::clicked, this, &VUKShowMoreDialog::cancel);
    m_ok->setDefault(true);

    m_search->setText(text);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textEdited, this, &VUKShowMoreDialog::searchTextEdited);
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(allowsSuggestion()); });
    m_ok->setEnabled(allowsSuggestion());

    // The search field keeps the keyboard; the arrows reach the list through it.
    m_list->setFocusPolicy(Qt::NoFocus);
    connect(m_list, &QListWidget::currentRowChanged, this, &VUKShowMoreDialog::suggestionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &VUKShowMoreDialog::ok);

    m_autoComplete->setChecked(m_defaults->boolForKey(kVUKPreferencesIsAutoComplete));
    connect(m_autoComplete, &QCheckBox::toggled, this, &VUKShowMoreDialog::autoCompleteCheckBoxChanged);

    const int hints = VUKPickListLogic::showMoreHintCount(
        secondsSince1970 >= 0 ? secondsSince1970 : QDateTime::currentSecsSinceEpoch());
    for (int i = hints; i < 3; ++i)
        m_hints[i]->hide();

    generateSuggestionList();
    m_search->setFocus(Qt::OtherFocusReason);
}

QString VUKShowMoreDialog::itemText() const
{
    return m_search->text();
}

bool VUKShowMoreDialog::allowsSuggestion() const
{
    return !m_search->text().isEmpty();
}

void VUKShowMoreDialog::ok()
{
    if (m_ok->isEnabled())
        done(1);
}

void VUKShowMoreDialog::generateSuggestionList()
{
    m_items = m_validator ? VUKPickListLogic::showMoreSuggestions(*m_validator, m_dictionary, m_search->text())
                          : QStringList();
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(m_items);
    }
    if (m_items.isEmpty() || m_deleteKeyPressed || !m_autoComplete->isChecked() || m_search->hasSelectedText())
        return;
    const VUKEditorText search{m_search->text(), m_search->cursorPosition(), 0};
    if (const auto completed = VUKPickListLogic::completion(search, search.text, m_items, false)) {
        m_inSelection = true;
        m_search->setText(completed->text);
        m_search->setSelection(int(completed->selectionStart), int(completed->selectionLength));
        m_inSelection = false;
    }
}

void VUKShowMoreDialog::searchTextEdited()
{
    if (!m_inSelection)
        generateSuggestionList();
    m_deleteKeyPressed = false;
}

void VUKShowMoreDialog::suggestionChanged(int row)
{
    if (m_items.isEmpty())
        return;
    m_inSelection = true;
    m_search->setText(row >= 0 && row < m_items.size() ? VUKPickListLogic::itemWord(m_items.at(row)) : QString());
    m_search->selectAll();
    m_inSelection = false;
}

void VUKShowMoreDialog::autoCompleteCheckBoxChanged(bool on)
{
    m_defaults->setObject(kVUKPreferencesIsAutoComplete, on);
}

bool VUKShowMoreDialog::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: QApplication::sendEvent(m_list, key); return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (!m_search->text().isEmpty())
                m_deleteKeyPressed = true;
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(object, event);
}

void VUKShowMoreDialog::showSuggestionList()
{
    // The application's help lives online; without the service there is none.
    if (!m_links || !m_links->launchLinkURLWithString(QStringLiteral("LinkOnlineHelp")))
        QApplication::beep();
}
