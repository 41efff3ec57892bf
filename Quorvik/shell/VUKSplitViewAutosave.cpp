/*
 * Restores a splitter's divider places once and records them after that. The event filter waits
 * for the first show or resize at which the splitter is visible and not empty, then tries the
 * stored state and falls back to the shares.
 */
#include "VUKSplitViewAutosave.h"

#include "VUKUserDefaults.h"

#include <QEvent>
#include <QSplitter>

VUKSplitViewAutosave::VUKSplitViewAutosave(
    QSplitter *splitView, VUKUserDefaults &defaults, const QString &key, const QList<int> &shares)
    : QObject(splitView), m_splitView(splitView), m_defaults(defaults), m_key(key), m_shares(shares)
{
    connect(splitView, &QSplitter::splitterMoved, this, &VUKSplitViewAutosave::save);
    // The saved sizes fit the window they were saved in: they are put back
    // once the split view is shown with a size of its own.
    splitView->installEventFilter(this);
}

void VUKSplitViewAutosave::save()
{
    // Before the first layout the sizes are not the user's, and saving them would overwrite the
    // stored state.
    if (!m_laidOut)
        return;
    m_defaults.setObject(m_key, m_splitView->saveState());
}

bool VUKSplitViewAutosave::eventFilter(QObject *watched, QEvent *event)
{
    const bool sized = event->type() == QEvent::Show || event->type() == QEvent::Resize;
    if (watched == m_splitView && sized && !m_laidOut && m_splitView->isVisible() && !m_splitView->size().isEmpty()) {
        // Set whether or not the restore succeeds, so later shows and resizes leave the dividers
        // alone.
        m_laidOut = true;
        const QByteArray state = m_defaults.dataForKey(m_key);
        m_restored = !state.isEmpty() && m_splitView->restoreState(state);
        if (!m_restored && m_shares.size() == m_splitView->count()) {
            const bool vertical = m_splitView->orientation() == Qt::Vertical;
            // Handles take no share: with a height of 305, one handle of 5 and shares 1 and 2, the
            // length is 300 and the sizes are 100 and 200.
            const int length = (vertical ? m_splitView->height() : m_splitView->width())
                - m_splitView->handleWidth() * (m_splitView->count() - 1);
            int total = 0;
            for (int share : m_shares)
                total += share;
            QList<int> sizes;
            for (int share : m_shares)
                sizes.append(total > 0 ? length * share / total : 0);
            m_splitView->setSizes(sizes);
        }
    }
    return QObject::eventFilter(watched, event);
}
