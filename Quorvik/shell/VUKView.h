#pragma once

#include <QPointer>
#include <QWidget>

class VUKViewController;

// The view of a VUKViewController, keeping a link to its controller (not owned).
class VUKView : public QWidget {
    Q_OBJECT

public:
    explicit VUKView(QWidget *parent = nullptr);

    VUKViewController *viewController() const;
    void setViewController(VUKViewController *controller);

private:
    QPointer<VUKViewController> m_viewController;
};
