#pragma once

#include "VUKDataSection.h"
#include "VUKGridViewDelegate.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QToolButton;
class QWidget;
class VUKDataSectionGridModel;
class VUKGridView;
class VUKUserDefaults;
class VUKValidator;

// Shows a data-entry section (VUKDataSection) in its two grids, the header
// grid above the records, with the count of invalid fields and the two
// buttons that go to the previous and next invalid field. It only translates:
// Tab, Shift-Tab, Return and Delete from the grids, the end of an edit, the
// keyer's selection and the start of editing go to the section; the cell the
// section moves to is selected in its grid; the offer to accept a value in
// other records is asked in a window-modal box; a value that cannot be
// stored is told once. Main thread only; the section is lent.
class VUKDataSectionController : public QObject, public VUKGridViewDelegate {
    Q_OBJECT
public:
    // `defaults` (lent): the grids' preferences; none: the application's.
    VUKDataSectionController(VUKDataSection &section, VUKValidator *validator, VUKUserDefaults *defaults = nullptr,
        QObject *parent = nullptr);
    ~VUKDataSectionController() override;

    VUKDataSection &section() const { return m_section; }
    // The section's view ("DataSectionView"), owned by the caller once taken
    // into a layout or tab; the grids and controls are its children.
    QWidget *view() const { return m_view; }
    VUKGridView *headerGrid() const { return m_headerGrid; }
    VUKGridView *detailsGrid() const { return m_detailsGrid; }
    VUKGridView *grid(VUKDataSection::Grid grid) const;
    QLabel *statusLabel() const { return m_status; }
    QToolButton *previousInvalidButton() const { return m_previousInvalid; }
    QToolButton *nextInvalidButton() const { return m_nextInvalid; }

    // Reloads the section and lays the grids out anew (columns, editors).
    void reloadData();

    // VUKGridViewDelegate
    bool navigateToNextFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateToPrevFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool clearFieldWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    bool navigateOnDidEndEditWithEvent(VUKGridView *grid, QKeyEvent *event) override;
    std::optional<bool> shouldEditCell(VUKGridView *grid, std::uint64_t row, std::uint64_t column) override;
    void selectionDidChange(VUKGridView *grid) override;

Q_SIGNALS:
    // The section found no further invalid field.
    void wantsNextSection();
    void wantsPrevSection();
    // A field became selected: its rectangle on the page and its guide.
    void selectionDidChangeToFocusRect(const QRectF &focusRect, const QPointF &coordinate);

private:
    VUKDataSection::Grid gridOf(const VUKGridView *grid) const;
    int logicalColumn(const VUKGridView *grid, std::uint64_t visual) const;
    void prepareGrid(VUKDataSection::Grid which);
    void showCell(VUKDataSection::Cell cell);
    void updateStatus(qint64 count);
    void offerAcceptSameValue(const QString &value, qint64 dataColumn);
    void tellStoreFailed();

    VUKDataSection &m_section;
    VUKValidator *m_validator;
    VUKUserDefaults *m_defaults;
    QPointer<QWidget> m_view;
    VUKGridView *m_headerGrid = nullptr;
    VUKGridView *m_detailsGrid = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_previousInvalid = nullptr;
    QToolButton *m_nextInvalid = nullptr;
    std::unique_ptr<VUKDataSectionGridModel> m_headerModel;
    std::unique_ptr<VUKDataSectionGridModel> m_detailsModel;
    bool m_moving = false;
};
