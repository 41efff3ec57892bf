#pragma once

#include "VUKGettingStartedTips.h"

#include "VUKNotificationCenter.h"

#include <QColor>
#include <QWidget>

#include <cstdint>

class QLabel;
class QToolButton;
class VUKBoxCell;

// A getting-started tip placed in a window: a light-yellow balloon with an
// optional arrow (VUKTooltipBalloon), a title strip ("HelpGettingStarted"), a
// separator, a close button and the tip's text. The content sits 23 inside
// the view's frame on every side, leaving room for the arrow.
//
// The tip is visible exactly when its identifier has not been dismissed and
// its owner currently accepts it (setAcceptable()); it re-evaluates when the
// identifier or the acceptance changes and whenever the tips are turned back
// on. The close button dismisses it for good: it hides at once, is recorded
// in the preferences and posts VUKTooltipDidCLoseNotification with itself as
// object; no notice follows (Help › Show Tips Again brings tips back).
class VUKGettingStartedTooltip : public QWidget {
    Q_OBJECT

public:
    // `tips`: the preferences it keeps to.
    explicit VUKGettingStartedTooltip(const VUKGettingStartedTips &tips, QWidget *parent = nullptr);
    ~VUKGettingStartedTooltip() override;

    QString tooltipId() const { return m_tooltipId; }
    void setTooltipId(const QString &tooltipId);
    bool isAcceptable() const { return m_acceptable; }
    void setAcceptable(bool acceptable);
    bool isCanShowTip() const;
    // Shows or hides the tip by the rule above.
    void gettingStartedTooltipDidReset();

    std::int32_t borderArrowType() const { return m_borderArrowType; }
    void setBorderArrowType(std::int32_t type);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    // The tip's text (rich text allowed).
    QString attributedString() const;
    void setAttributedString(const QString &text);

    // Where owners put further content: inside the balloon.
    QWidget *container() const { return m_container; }
    QLabel *text() const { return m_text; }
    QLabel *title() const { return m_title; }
    QToolButton *closeButton() const { return m_closeButton; }

    // The close button's action.
    void closeButtonClick();

    // (1, 1, 0.87), opaque.
    static QColor defaultFillColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    VUKGettingStartedTips m_tips;
    VUKObserverToken m_resetObserver;
    QWidget *m_container = nullptr;
    QLabel *m_title = nullptr;
    VUKBoxCell *m_breakLine = nullptr;
    QToolButton *m_closeButton = nullptr;
    QLabel *m_text = nullptr;
    QString m_tooltipId = QString(QLatin1String(""));
    bool m_acceptable = true;
    QColor m_fillColor;
    QColor m_borderColor;
    std::int32_t m_borderArrowType = 0;
};
