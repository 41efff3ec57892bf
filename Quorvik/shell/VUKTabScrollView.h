#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QToolButton;
class QVariantAnimation;

// The scrolling container of a tab strip: the strip scrolls sideways inside
// it, and two arrow buttons at its right end move the visible part by
// `step()` (85 unless set). With automatic hiding (the default) the arrows
// show only while the strip is wider than the container; an arrow is enabled
// while there is more of the strip on its side.
class VUKTabScrollView : public QWidget {
    Q_OBJECT

public:
    explicit VUKTabScrollView(QWidget *parent = nullptr);

    // Puts `view` (the strip) as the only content; its frame within the
    // content decides the scrolled width, and the arrows follow it.
    void setDocumentView(QWidget *view);
    QWidget *documentView() const { return m_documentView; }

    double step() const { return m_step; }
    void setStep(double step) { m_step = step; }

    bool isScrollControlHidden() const { return m_scrollControlHidden; }
    void setScrollControlHidden(bool hidden);
    bool isScrollControlAutoHidden() const { return m_autoHidden; }
    void setScrollControlAutoHidden(bool autoHidden);

    // Moves the visible part by one step, right or left.
    void scroll(bool right);

    QToolButton *leftArrow() const { return m_left; }
    QToolButton *rightArrow() const { return m_right; }
    // Where the visible part of the strip starts.
    int visibleX() const;

Q_SIGNALS:
    // The visible part moved.
    void visibleXChanged(int visibleX);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void validateUI();

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_arrows = nullptr;
    QToolButton *m_left = nullptr;
    QToolButton *m_right = nullptr;
    QVariantAnimation *m_animation = nullptr;
    QPointer<QWidget> m_documentView;
    double m_step;
    bool m_scrollControlHidden = false;
    bool m_autoHidden = true;
    bool m_validating = false;
};
