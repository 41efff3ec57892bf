#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QSplitter;
class VUKUserDefaults;

// Keeps where the user left a split view's dividers: the state saved under
// `key` in the preferences is put back when the split view is first shown
// with a size; without one (or with one the split view does not take) the
// panes get the shares given, in proportion. Every drag of a divider is
// saved again. It lives as the split view's child and goes with it; the
// preferences outlive both.
class VUKSplitViewAutosave : public QObject {
    Q_OBJECT

public:
    VUKSplitViewAutosave(
        QSplitter *splitView, VUKUserDefaults &defaults, const QString &key, const QList<int> &shares = {});

    // Saves the dividers' places now (also after every drag).
    void save();
    // Whether a saved state was put back.
    bool restored() const { return m_restored; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSplitter *m_splitView;
    VUKUserDefaults &m_defaults;
    QString m_key;
    QList<int> m_shares;
    bool m_restored = false;
    bool m_laidOut = false;
};
