#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;

// Keeps the vertical position of one scroll view equal to another's, so that
// keyer A's and keyer B's lists scroll together row for row. Each view of a
// pair follows the other; a move that finds the follower already in place
// stops there, which ends the echo after one round. Only the vertical
// position follows; each view keeps its own horizontal one.
//
// A view follows at most one other at a time. The helper is a child of the
// view it moves and stops by itself when either view goes.
class VUKSynchronizedScrollView : public QObject {
    Q_OBJECT
public:
    explicit VUKSynchronizedScrollView(QAbstractScrollArea *view);
    ~VUKSynchronizedScrollView() override;

    // Stops following the previous view and follows `other` (none: stops).
    void setSynchronizedScrollView(QAbstractScrollArea *other);
    void stopSynchronizing();
    QAbstractScrollArea *synchronizedScrollView() const { return m_other; }

    // Makes each of the two views follow the other; answers the two helpers
    // (children of their views).
    static void synchronize(QAbstractScrollArea *a, QAbstractScrollArea *b);

private:
    void synchronizedViewContentBoundsDidChange(int y);

    QPointer<QAbstractScrollArea> m_view;
    QPointer<QAbstractScrollArea> m_other;
    QMetaObject::Connection m_connection;
};
