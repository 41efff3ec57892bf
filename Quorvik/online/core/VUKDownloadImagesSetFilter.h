#pragma once

#include "VUKNotificationCenter.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

// Told when a filter's selection changes.
class VUKDownloadImagesSetFilterCellDelegate {
public:
    virtual ~VUKDownloadImagesSetFilterCellDelegate() = default;
    virtual void filterDidChange(const VUKNotification &notification) = 0;
};

// The filter of one column of the download dialog's project lists: its values
// (each with the label the menu shows) and the selected value. The column's
// header draws it and opens its menu (VUKTableHeader); choosing a value
// selects it here, which posts "kVUKDownloadFilterDidChange" (object: this
// filter; user info "PrevFilter" and "NewFilter", stopping at the first
// absent one) and then tells the delegate. A copy keeps the values, the
// selection and the index, and no delegate.
class VUKDownloadImagesSetFilter {
public:
    static QString didChangeNotification() { return QStringLiteral("kVUKDownloadFilterDidChange"); }

    // One entry of the column's menu.
    struct MenuEntry {
        QString value;
        QString label;
        bool selected = false;
    };

    VUKDownloadImagesSetFilter() = default;
    VUKDownloadImagesSetFilter(const VUKDownloadImagesSetFilter &other);
    VUKDownloadImagesSetFilter &operator=(const VUKDownloadImagesSetFilter &other);

    // Adds a value (labelled with itself) unless it is there; the first label stays.
    void addFilter(const QString &value);
    void addFilter(const QString &value, const QString &label);
    const QMap<QString, QString> &filters() const { return m_filters; }
    void setFilters(const QMap<QString, QString> &filters) { m_filters = filters; }

    // The selected value; null for none.
    const QString &selected() const { return m_selected; }
    // Selects `value` when the filter holds it, else clears the selection;
    // nothing happens (and nobody is told) when it is the selected value.
    void setSelected(const QString &value);
    QString selectedLabel() const;
    // Selects the (last) value that has this label, or none.
    void setSelectedLabel(const QString &label);

    // Kept with the filter only.
    std::int64_t filterIndex() const { return m_filterIndex; }
    void setFilterIndex(std::int64_t index) { m_filterIndex = index; }

    // Whether the funnel shows as active: a non-empty value is selected.
    bool isActive() const { return !m_selected.isEmpty(); }
    // The menu: every value, sorted by value without regard to case.
    QList<MenuEntry> menuEntries() const;

    void setDelegate(VUKDownloadImagesSetFilterCellDelegate *delegate) { m_delegate = delegate; }
    VUKDownloadImagesSetFilterCellDelegate *delegate() const { return m_delegate; }

private:
    QMap<QString, QString> m_filters;
    std::int64_t m_filterIndex = -1;
    QString m_selected;
    VUKDownloadImagesSetFilterCellDelegate *m_delegate = nullptr;
};
