#pragma once

#include <QSplitter>

// A two-pane split view (vertical unless set otherwise) whose divider keeps
// VUKSplitViewLimits of its window: a drag or a resize that would bring it
// closer to either end puts it back at the limit. The margin comes from the
// window's height whichever way the panes lie. Only the divider is held; the
// panes' minimum sizes are left alone, so the window can still grow and
// shrink freely.
class VUKSplitView : public QSplitter {
    Q_OBJECT

public:
    explicit VUKSplitView(QWidget *parent = nullptr);

    // Moves the divider within the limits now (also done after every drag and resize).
    void keepWithinLimits();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
