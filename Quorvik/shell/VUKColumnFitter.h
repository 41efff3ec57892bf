#pragma once

#include <QObject>

class QTableView;
class QWidget;

// Keeps the columns of a table view as wide as their titles and cells ask,
// one column taking what is left of the view's width (VUKColumnWidths), as
// the view changes size and its rows change. The view never gets narrower
// than the columns' least widths, their titles: the last column stays in
// sight. Made as a child of the view.
class VUKColumnFitter : public QObject {
    Q_OBJECT

public:
    // `view` has its model; `filling` is the column that takes what is left.
    VUKColumnFitter(QTableView *view, int filling);

    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_view;
    // Kept apart from the view: the viewport's last events come while the
    // view is being destroyed, when it is no table view any longer.
    QWidget *m_viewport;
    int m_filling;
};
