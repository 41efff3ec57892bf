#pragma once

#include <QVariant>

class VUKTabView;

// Hears about each change of a tab view's selection: before the tab's view
// is put in place and after. Both calls are optional (the defaults do
// nothing). A delegate is not owned by the tab view; clear it before the
// delegate goes.
class VUKTabViewDelegate {
public:
    virtual ~VUKTabViewDelegate() = default;

    virtual void tabViewWillSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
    {
        Q_UNUSED(tabView)
        Q_UNUSED(identifier)
    }
    virtual void tabViewDidSelectTabWithIdentifier(VUKTabView *tabView, const QVariant &identifier)
    {
        Q_UNUSED(tabView)
        Q_UNUSED(identifier)
    }
};
