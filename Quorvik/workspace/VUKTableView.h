#pragma once

#include "VUKNotificationCenter.h"

#include <QTableView>

class VUKUserDefaults;

// Told around a font-size change of a table (each optional).
class VUKTableViewDelegate {
public:
    virtual ~VUKTableViewDelegate() = default;
    virtual void fontSizeWillChange(const VUKNotification &) { }
    virtual void fontSizeDidChange(const VUKNotification &) { }
};

// The base of the keying grids: a table whose cells follow the user's
// "fontSize" preference (fonts, row height and column widths scaled along),
// live when the preferences announce a new size, and that converts column
// widths to and from widths at the regular size (VUKTableFontSize), so that
// stored column layouts do not depend on the font size.
//
// Columns are named by identifiers: the model's horizontal header data in
// ColumnIdentifierRole. A column without one has the empty identifier.
class VUKTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int ColumnIdentifierRole = Qt::UserRole + 0x7100;

    // `defaults` (lent, required) holds the preference.
    VUKTableView(QWidget *parent, VUKUserDefaults *defaults);
    ~VUKTableView() override;

    VUKTableViewDelegate *fontSizeDelegate() const { return m_fontSizeDelegate; }
    void setFontSizeDelegate(VUKTableViewDelegate *delegate) { m_fontSizeDelegate = delegate; }

    // The font size the table uses now.
    double effectiveFontSize() const;
    // Applies the font size to every column and the row height.
    void validateFontSize();
    // Widens each column narrower than its title needs (none is narrowed).
    void widenColumnsToTheirTitles();
    // Follows the font-size announcement (applying the size at once) or stops.
    void subscribeOnFontSizeValidation(bool subscribe);
    // The announcement arrived: editing is aborted, the delegate told.
    void fontSizeDidChange();

    // The column's width at the regular size; 0 for an unknown identifier.
    double absWidthForColumn(const QString &identifier) const;
    void setAbsWidth(double width, const QString &identifier);

    QString columnIdentifier(int logicalColumn) const;
    // The logical column with that identifier, or -1.
    int logicalColumnWithIdentifier(const QString &identifier) const;

protected:
    VUKUserDefaults &userDefaults() const { return *m_defaults; }
    // Closes the open editor, its text thrown away.
    virtual void abortEditing();

private:
    VUKUserDefaults *m_defaults;
    VUKTableViewDelegate *m_fontSizeDelegate = nullptr;
    VUKObserverToken m_fontSizeObservation;
};
