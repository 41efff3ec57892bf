#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Answers whether the content around it may be hidden now; a widget holding
// the keyboard focus may implement it to keep an edit from being cut off.
class VUKShouldHideResponder {
public:
    virtual ~VUKShouldHideResponder() = default;
    virtual bool shouldHideWithDelegate() = 0;
};

// The base of the application's content controllers: a controller that owns
// one view, made on first use by loadView(), with an enabled flag and hooks
// for loading, showing, hiding and reloading that subclasses override.
//
// The controller deletes its view when it goes, wherever the view was placed.
class VUKViewController : public QObject {
    Q_OBJECT

public:
    explicit VUKViewController(QObject *parent = nullptr);
    ~VUKViewController() override;

    // The view, loaded on first use.
    QWidget *view();
    // Takes `view` as the controller's view; isViewLoaded() tells whether one was given.
    void setView(QWidget *view);
    bool isViewLoaded() const { return m_viewLoaded; }

    bool isEnabled() const { return m_enabled; }
    // A change runs validateUserInterface().
    void setEnabled(bool enabled);

    // viewWillLoad(), makeView(), viewDidLoad().
    void loadView();

    virtual void viewWillLoad() { }
    virtual void viewDidLoad() { }
    virtual void willShow() { }
    virtual void didShow() { }
    virtual void willHide() { }
    virtual void reloadData() { }
    virtual void validateUserInterface() { }
    // Asked whether the controller can be hidden now; the answer goes to
    // `answer`. The base gives none.
    virtual void canHideWithDelegate(const std::function<void(bool canHide)> &answer) { Q_UNUSED(answer) }

    // What the widget holding the keyboard focus says (the focus widget when
    // it implements VUKShouldHideResponder, else the nearest ancestor of it
    // that does); false when none does.
    bool shouldHideWithDelegate() const;

protected:
    // Makes the view from the controller's interface description; the base
    // makes an empty VUKView.
    virtual QWidget *makeView();

private:
    QPointer<QWidget> m_view;
    bool m_viewLoaded = false;
    bool m_enabled = true;
};
