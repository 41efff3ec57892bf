/*
 * Fades are run by Qt animations, and the one running on a widget is kept in a dynamic property of
 * that widget. Each public call first drives that animation to its end, so its closing step has
 * restored the panel before a new one starts. fadeIn and growIn animate the panel itself, while
 * fadeOut hides it and animates a label holding its picture, so a later fade of the panel leaves
 * that label alone.
 */
#include "VUKPanelFades.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace VUKPanelFades {

namespace {

const char RunningFade[] = "VUKPanelFades.running";

// Ends the fade running on `panel`, if any, in its final state.
void endRunningFade(QWidget *panel)
{
    if (auto *running = panel->property(RunningFade).value<QAbstractAnimation *>()) {
        panel->setProperty(RunningFade, QVariant());
        // Reaching the total duration stops the animation and emits finished, so the closing step
        // given to run() is carried out here, synchronously. A bare stop() halfway would skip it
        // and leave the panel translucent or narrow.
        running->setCurrentTime(running->totalDuration());
        running->stop();
        running->deleteLater();
    }
}

QPropertyAnimation *opacityAnimation(QWidget *widget, double from, double to, int milliseconds)
{
    // The widget owns the effect, and setting another one deletes the one before.
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity");
    animation->setDuration(milliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

// Runs `animation` on `panel`; at its end `done` runs and the animation goes.
template<class Done> void run(QWidget *panel, QAbstractAnimation *animation, Done done)
{
    animation->setParent(panel);
    panel->setProperty(RunningFade, QVariant::fromValue(animation));
    QObject::connect(animation, &QAbstractAnimation::finished, panel, [panel, animation, done] {
        // endRunningFade clears the property before it forces the end, so the property is emptied
        // here only when this animation is still the registered one.
        if (panel->property(RunningFade).value<QAbstractAnimation *>() == animation)
            panel->setProperty(RunningFade, QVariant());
        done();
        animation->deleteLater();
    });
    animation->start();
}

} // namespace

void fadeIn(QWidget *panel, int milliseconds)
{
    endRunningFade(panel);
    QPropertyAnimation *fade = opacityAnimation(panel, 0.0, 1.0, milliseconds);
    panel->show();
    // The effect goes at the end: an opaque panel draws without it.
    run(panel, fade, [panel = QPointer<QWidget>(panel)] {
        if (panel)
            panel->setGraphicsEffect(nullptr);
    });
}

void growIn(QWidget *panel, int width, int milliseconds)
{
    endRunningFade(panel);
    auto *group = new QParallelAnimationGroup;
    group->addAnimation(opacityAnimation(panel, 0.0, 1.0, milliseconds));
    auto *grow = new QPropertyAnimation(panel, "maximumWidth");
    grow->setDuration(milliseconds);
    grow->setStartValue(0);
    grow->setEndValue(width);
    group->addAnimation(grow);
    // Read only after endRunningFade: during a running growIn the minimum is 0, and saving that
    // would lose the panel's real minimum for good.
    const int minimumWidth = panel->minimumWidth();
    panel->setMinimumWidth(0);
    panel->setMaximumWidth(0);
    panel->show();
    run(panel, group, [panel = QPointer<QWidget>(panel), minimumWidth] {
        if (!panel)
            return;
        panel->setGraphicsEffect(nullptr);
        panel->setMinimumWidth(minimumWidth);
        // Lifts the width limit, so the layout may size the panel beyond `width` again.
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
    });
}

void fadeOut(QWidget *panel, int milliseconds)
{
    endRunningFade(panel);
    QWidget *parent = panel->parentWidget();
    // Nothing can be seen fading here, but hide() still matters: a panel whose parent is hidden
    // would otherwise appear along with it.
    if (!panel->isVisible() || !parent) {
        panel->hide();
        return;
    }
    auto *picture = new QLabel(parent);
    picture->setPixmap(panel->grab());
    picture->setGeometry(panel->geometry());
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->hide();
    picture->show();
    picture->raise();
    QPropertyAnimation *fade = opacityAnimation(picture, 1.0, 0.0, milliseconds);
    run(picture, fade, [picture] { picture->deleteLater(); });
}

} // namespace VUKPanelFades
