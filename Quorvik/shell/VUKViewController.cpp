/*
 * Loads a controller's view on first use, replaces it on request and deletes it at the end. view()
 * runs loadView(), which hands makeView()'s widget to setView() between the two load hooks.
 */
#include "VUKViewController.h"

#include "VUKView.h"

#include <QApplication>

VUKViewController::VUKViewController(QObject *parent) : QObject(parent)
{
}

VUKViewController::~VUKViewController()
{
    // Null when the view was already destroyed elsewhere, for instance by its parent widget;
    // deleting null does nothing.
    delete m_view.data();
}

QWidget *VUKViewController::view()
{
    if (!m_viewLoaded)
        loadView();
    return m_view;
}

void VUKViewController::setView(QWidget *view)
{
    if (view == m_view)
        return;
    QWidget *former = m_view;
    m_view = view;
    m_viewLoaded = view != nullptr;
    // A former view that nothing else holds goes with the controller's link;
    // a new view taken from inside it is lifted out first so it stays.
    if (former && !former->parentWidget()) {
        if (view && former->isAncestorOf(view))
            view->setParent(nullptr);
        delete former;
    }
}

void VUKViewController::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    validateUserInterface();
}

void VUKViewController::loadView()
{
    // The loaded flag is still false until setView(), so a viewWillLoad() or makeView() override
    // that calls view() would recurse; viewDidLoad() may call it.
    viewWillLoad();
    setView(makeView());
    viewDidLoad();
}

QWidget *VUKViewController::makeView()
{
    auto *view = new VUKView;
    view->setViewController(this);
    return view;
}

bool VUKViewController::shouldHideWithDelegate() const
{
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto *responder = dynamic_cast<VUKShouldHideResponder *>(widget))
            return responder->shouldHideWithDelegate();
    }
    return false;
}
