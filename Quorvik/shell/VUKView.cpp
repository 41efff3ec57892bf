/*
 * A plain widget whose guarded link to its controller reads null once that is gone.
 */
#include "VUKView.h"

#include "VUKViewController.h"

VUKView::VUKView(QWidget *parent) : QWidget(parent)
{
}

VUKViewController *VUKView::viewController() const
{
    return m_viewController;
}

void VUKView::setViewController(VUKViewController *controller)
{
    m_viewController = controller;
}
