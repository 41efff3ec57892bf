/*
 * Runs a sheet that collects a reason for returning a set. The two radio buttons form a group
 * whose ids are the reason codes, and each switch passes through cancelReasonChanged(), which
 * opens or locks the text field. Separately, an event filter on the header row refits the project
 * name and its line whenever the row changes size. The buttons end the sheet through
 * endWithCode().
 */
#include "VUKCancelReasonDialog.h"

#include "ui_CancelReasonDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>

VUKCancelReasonDialog::VUKCancelReasonDialog(const QString &projectName, QWidget *parent)
    : VUKSheetDialog(parent), m_ui(std::make_unique<Ui::CancelReasonDialog>())
{
    m_ui->setupUi(this);
    m_reasons = new QButtonGroup(this);
    m_reasons->addButton(m_ui->noTimeButton, 0);
    m_reasons->addButton(m_ui->problemButton, 1);
    // Checked before the signal is connected, so the first state is set by the explicit
    // cancelReasonChanged() call below.
    m_ui->noTimeButton->setChecked(true);
    // One switch toggles two buttons, one off and one on; reacting only to the checked one updates
    // the field once.
    connect(m_reasons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            cancelReasonChanged();
    });
    connect(m_ui->okButton, &QPushButton::clicked, this, &VUKCancelReasonDialog::okButtonClick);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VUKCancelReasonDialog::cancelButtonClick);
    m_ui->okButton->setDefault(true);
    cancelReasonChanged();
    m_ui->projectNameLabel->setText(projectName.isNull() ? QString(QLatin1String("")) : projectName);
    // The row gets its width from layout after construction, so the fit made here is repeated on
    // each resize.
    m_ui->headerRow->installEventFilter(this);
    fitProjectName();
}

bool VUKCancelReasonDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->headerRow && event->type() == QEvent::Resize)
        fitProjectName();
    return VUKSheetDialog::eventFilter(watched, event);
}

VUKCancelReasonDialog::~VUKCancelReasonDialog() = default;

std::int64_t VUKCancelReasonDialog::cancelReasonEnum() const
{
    // No checked button gives id -1, which counts as reason 0.
    return m_reasons->checkedId() == 1 ? 1 : 0;
}

QString VUKCancelReasonDialog::reason() const
{
    return m_ui->cancelReasonTextView->toPlainText();
}

void VUKCancelReasonDialog::cancelReasonChanged()
{
    const bool typed = cancelReasonEnum() == 1;
    QPlainTextEdit *text = m_ui->cancelReasonTextView;
    text->setReadOnly(!typed);
    // This must follow setReadOnly(), which sets interaction flags of its own and would otherwise
    // leave the locked text selectable.
    text->setTextInteractionFlags(typed ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    text->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
    QPalette colors = text->palette();
    // The colours come from the dialog's palette, since the field's own Base has been overwritten
    // by earlier calls. The text itself is kept when the field is locked.
    colors.setColor(QPalette::Base, palette().color(typed ? QPalette::Base : QPalette::Window));
    text->setPalette(colors);
    if (typed)
        text->setFocus();
}

void VUKCancelReasonDialog::fitProjectName()
{
    QLabel *label = m_ui->projectNameLabel;
    QFrame *line = m_ui->breakLine;
    const int rowWidth = m_ui->headerRow->width();
    // The label first gets the whole row, which is what a name too long for it keeps.
    label->setGeometry(0, 0, rowWidth, m_ui->headerRow->height());
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
    if (textWidth > rowWidth) {
        line->hide();
        return;
    }
    const int gap = 6;
    label->resize(textWidth, label->height());
    // In a row 200 wide, a name 80 wide puts the line at 86 with width 114. A name 197 wide would
    // leave -3, so the width is held at 0.
    line->setGeometry(textWidth + gap, (label->height() - line->height()) / 2, std::max(0, rowWidth - textWidth - gap),
        line->height());
    line->show();
}

QLabel *VUKCancelReasonDialog::projectNameLabel() const
{
    return m_ui->projectNameLabel;
}

QFrame *VUKCancelReasonDialog::breakLine() const
{
    return m_ui->breakLine;
}

QPlainTextEdit *VUKCancelReasonDialog::cancelReasonTextView() const
{
    return m_ui->cancelReasonTextView;
}
