/*
 * Holds the values of one list column with the selected one, and reports changes of the selection.
 * Values come in through addFilter(); setSelectedLabel() turns a label into its value and hands it
 * to setSelected(), which changes the selection and then tells the notification centre and the
 * delegate, in that order.
 */
#include "VUKDownloadImagesSetFilter.h"

#include <algorithm>

VUKDownloadImagesSetFilter::VUKDownloadImagesSetFilter(const VUKDownloadImagesSetFilter &other)
    : m_filters(other.m_filters), m_filterIndex(other.m_filterIndex), m_selected(other.m_selected)
{
}

VUKDownloadImagesSetFilter &VUKDownloadImagesSetFilter::operator=(const VUKDownloadImagesSetFilter &other)
{
    // The delegate is left out: the target keeps its own, and nobody is told that the selection
    // may have changed.
    m_filters = other.m_filters;
    m_filterIndex = other.m_filterIndex;
    m_selected = other.m_selected;
    return *this;
}

void VUKDownloadImagesSetFilter::addFilter(const QString &value)
{
    addFilter(value, value);
}

void VUKDownloadImagesSetFilter::addFilter(const QString &value, const QString &label)
{
    if (!m_filters.contains(value))
        m_filters.insert(value, label);
}

void VUKDownloadImagesSetFilter::setSelected(const QString &value)
{
    // QString compares null and empty as equal, so the null tests are needed to tell "nothing
    // selected" from the selected value "".
    if (!value.isNull() && !m_selected.isNull() && value == m_selected)
        return;
    const QString previous = m_selected;
    const QString next = (!value.isNull() && m_filters.contains(value)) ? value : QString();
    QVariantMap userInfo;
    if (!previous.isNull()) {
        userInfo.insert(QStringLiteral("PrevFilter"), previous);
        if (!next.isNull())
            userInfo.insert(QStringLiteral("NewFilter"), next);
    }
    m_selected = next;
    const VUKNotification notification{didChangeNotification(), this, userInfo};
    VUKNotificationCenter::defaultCenter().postNotification(notification);
    if (m_delegate)
        m_delegate->filterDidChange(notification);
}

QString VUKDownloadImagesSetFilter::selectedLabel() const
{
    return m_selected.isNull() ? QString() : m_filters.value(m_selected);
}

void VUKDownloadImagesSetFilter::setSelectedLabel(const QString &label)
{
    QString found;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        // There is no early exit, so of several values with this label the last in key order wins;
        // without a match the null string clears the selection.
        if (it.value() == label)
            found = it.key();
    }
    setSelected(found);
}

QList<VUKDownloadImagesSetFilter::MenuEntry> VUKDownloadImagesSetFilter::menuEntries() const
{
    QList<MenuEntry> entries;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        entries.append({it.key(), it.value(), !m_selected.isNull() && it.key() == m_selected});
    // The map yields its keys in case-sensitive order, and the stable sort keeps that order for
    // values that differ only in case.
    std::stable_sort(entries.begin(), entries.end(),
        [](const MenuEntry &a, const MenuEntry &b) { return a.value.compare(b.value, Qt::CaseInsensitive) < 0; });
    return entries;
}
