/*
 * Passes a URL to another opener and, when that returns false, shows a warning naming the address.
 */
#include "VUKTellingURLOpener.h"

#include "VUKBundle.h"

VUKTellingURLOpener::VUKTellingURLOpener(
    VUKExternalURLOpener &opener, VUKPrompts &prompts, std::function<QWidget *()> window)
    : m_opener(opener), m_prompts(prompts), m_window(std::move(window))
{
}

VUKPrompts::Alert VUKTellingURLOpener::alertFor(const QUrl &address)
{
    const QString shown = address.isLocalFile() ? address.toLocalFile() : address.toString();
    VUKPrompts::Alert alert;
    alert.objectName = QStringLiteral("linkNotOpenedAlert");
    alert.icon = VUKPrompts::Icon::Warning;
    alert.text = VUKBundle::text(QStringLiteral("LinkNotOpened"));
    alert.informativeText
        = VUKBundle::text(QStringLiteral("LinkNotOpenedMessage")).replace(QStringLiteral("%@"), shown);
    alert.selectableText = true;
    return alert;
}

void VUKTellingURLOpener::tell(const QUrl &address)
{
    // The window is asked for at each notice, so it can differ between calls; an empty function
    // gives no parent.
    m_prompts.beginAlert(m_window ? m_window() : nullptr, alertFor(address), nullptr, {});
}

bool VUKTellingURLOpener::openCheckedURL(const QUrl &url)
{
    if (m_opener.openURL(url))
        return true;
    // The notice doesn't count as success: the caller still gets false.
    tell(url);
    return false;
}
