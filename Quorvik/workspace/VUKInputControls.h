#pragma once

#include "VUKNumberFormatter.h"

#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QValidator>

#include "VUKGridCellIndex.h"

// The input rules of VUKNumberFormatter and VUKNonSpaceFormatter attached to
// a text control: a number field refuses every edit that leaves no number
// form (the empty text included); a no-space field takes the text with its
// spaces removed.
class VUKNumberFormatterValidator : public QValidator {
    Q_OBJECT
public:
    explicit VUKNumberFormatterValidator(bool allowsFloats, QObject *parent = nullptr);
    State validate(QString &input, int &position) const override;

private:
    VUKNumberFormatter m_formatter;
};

class VUKNonSpaceFormatterValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

// The page-number field: digits only, a leading zero replaced by the digit
// typed after it, and a text of one character that Backspace or Delete
// would empty left as "1" (VUKNumbersText decides).
class VUKNumbersTextView : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A tool button whose border shows only while the mouse is over it.
class VUKHighLightInButtonCell : public QToolButton {
    Q_OBJECT
public:
    explicit VUKHighLightInButtonCell(QWidget *parent = nullptr);
};

// A plain table (rows, not cells, are selected) that remembers the cell last
// clicked. A click on a pop-up column opens its editor (the pop-up); a click
// elsewhere selects the row and announces selectionDidChange().
class VUKCellSelectableTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    VUKGridCellIndex selectedCellIndex() const { return m_selectedCellIndex; }
    VUKGridCellIndex cellIndexAtPoint(const QPoint &point) const;
    void needsDisplayRow(std::uint64_t row);
    // Columns (logical) whose cells are pop-up menus.
    void setPopUpColumn(int column, bool popUp);

Q_SIGNALS:
    void selectionDidChange();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    VUKGridCellIndex m_selectedCellIndex{0, 0};
    QList<int> m_popUpColumns;
};
