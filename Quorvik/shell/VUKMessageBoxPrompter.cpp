#include "VUKMessageBoxPrompter.h"

#include "VUKBundle.h"
#include "VUKValidationInfoController.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(VUKPrompts::Icon icon)
{
    switch (icon) {
    case VUKPrompts::Icon::Information: return QMessageBox::Information;
    case VUKPrompts::Icon::Warning: return QMessageBox::Warning;
    case VUKPrompts::Icon::Question: return QMessageBox::Question;
    case VUKPrompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window a notice asked for `window` goes on: the frontmost modal window
// over it (a sheet, or a notice on a sheet), else `window` itself. Put beside
// a sheet, the notice and the sheet would both block the window under them,
// and the keyboard could land there, where nothing takes it.
QWidget *frontmostModalOver(QWidget *window)
{
    if (!window)
        return nullptr;
    QWidget *modal = QApplication::activeModalWidget();
    for (const QWidget *over = modal; over; over = over->parentWidget()) {
        if (over == window->window())
            return modal;
    }
    return window;
}

// Keeps a notice up when the window it is on goes first (a sheet hidden or
// deleted under it): the notice moves to the window it was asked for, so
// that it is answered and its end runs.
class NoticeMover : public QObject {
public:
    NoticeMover(QMessageBox *box, QWidget *askedFor) : QObject(box), m_box(box), m_askedFor(askedFor)
    {
        watch(box->parentWidget());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == m_host && m_box->isVisible()) {
            m_host->removeEventFilter(this);
            QWidget *next = frontmostModalOver(m_askedFor);
            // Not onto itself, nor back onto the window going.
            for (const QWidget *over = next; over; over = over->parentWidget()) {
                if (over == m_box || over == m_host)
                    next = m_askedFor;
            }
            m_box->setParent(next, m_box->windowFlags());
            watch(m_box->parentWidget());
            if (m_box->windowModality() == Qt::ApplicationModal)
                m_box->show();
            else
                m_box->open();
        }
        return false;
    }

private:
    void watch(QWidget *host)
    {
        m_host = host;
        if (host && host != m_askedFor)
            host->installEventFilter(this);
    }

    QMessageBox *m_box;
    QPointer<QWidget> m_askedFor;
    QPointer<QWidget> m_host;
};

} // namespace

QObject *VUKMessageBoxPrompter::beginAlert(QWidget *window, const Alert &alert, QObject *receiver, AlertEnd end)
{
    auto *box = new QMessageBox(
        boxIcon(alert.icon), alert.windowTitle, alert.text, QMessageBox::NoButton, frontmostModalOver(window));
    new NoticeMover(box, window);
    if (!alert.objectName.isEmpty())
        box->setObjectName(alert.objectName);
    box->setInformativeText(alert.informativeText);
    if (alert.selectableText)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *defaultButton = box->addButton(QMessageBox::Ok);
    if (!alert.defaultButton.isEmpty())
        defaultButton->setText(alert.defaultButton);
    QPushButton *alternate = nullptr;
    if (alert.alternateButton) {
        alternate = box->addButton(QMessageBox::Cancel);
        if (!alert.alternateButton->isEmpty())
            alternate->setText(*alert.alternateButton);
    }
    QPushButton *other = nullptr;
    if (alert.otherButton) {
        other = box->addButton(*alert.otherButton, QMessageBox::DestructiveRole);
        box->setEscapeButton(alternate ? alternate : defaultButton);
    }
    box->setDefaultButton(defaultButton);
    if (alert.suppressionBox) {
        box->setCheckBox(new QCheckBox(VUKBundle::text(QStringLiteral("DoNotShowMessageAgain")), box));
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        box, &QMessageBox::finished, receiver ? receiver : box, [box, defaultButton, other, end = std::move(end)](int) {
            // The keyboard goes back to the window the notice was on (a
            // desktop without a window manager does not hand it back).
            if (QWidget *under = box->parentWidget(); under && under->isVisible())
                under->window()->activateWindow();
            if (!end)
                return;
            const bool suppress = box->checkBox() && box->checkBox()->isChecked();
            const QAbstractButton *clicked = box->clickedButton();
            end(clicked == defaultButton ? 1 : (other && clicked == other ? -1 : 0), suppress);
        });
    // open() makes any box window-modal; an application-modal one is shown as it is.
    if (alert.modality == Modality::Application) {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    } else {
        box->open();
    }
    return box;
}

void VUKMessageBoxPrompter::beginValidationSheet(QWidget *window, QObject *receiver, std::function<void()> end)
{
    const QPointer<QObject> alive(receiver);
    const bool watched = receiver != nullptr;
    VUKValidationInfoController::sharedController()->beginSheetModalForWindow(
        window, [alive, watched, end = std::move(end)](int) {
            if (end && (!watched || alive))
                end();
        });
}
