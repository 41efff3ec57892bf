#pragma once

#include <QHeaderView>

// The grid's column header: columns the user may drag to another place,
// except that the first column stays first when it is fixed (the row-header
// or field-name column). Accepted moves are announced by columnMoved().
class VUKGridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit VUKGridHeaderView(QWidget *parent = nullptr);

    bool isFirstColumnFixed() const { return m_firstColumnFixed; }
    void setFirstColumnFixed(bool fixed) { m_firstColumnFixed = fixed; }

Q_SIGNALS:
    // A column moved from visual position `from` to `to`.
    void columnMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void sectionWasMoved(int logical, int from, int to);

    bool m_firstColumnFixed = true;
    bool m_reverting = false;
    bool m_movableBeforePress = false;
    bool m_pressHeld = false;
};
