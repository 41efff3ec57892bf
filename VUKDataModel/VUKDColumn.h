#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class VUKDPropertyLayout;

// One column of a table: the record property that holds its value (the
// mapping name), how the document stores it (attribute, child element or not
// at all) and how its stored text converts to a value (the column type).
class VUKDColumn {
public:
    // Column types. Any other number is a type whose values convert to none.
    enum Type : qint32 { Int = 0, Boolean = 1, String = 2, DateTime = 3 };
    enum MappingType : qint32 { Hidden = 0, Attribute = 1, Element = 2 };

    // Builds a column from its schema description, or answers null when the
    // description has no name or an empty one. `order` is the column's index in
    // the table's column array; it is not kept.
    static std::unique_ptr<VUKDColumn> fromDescription(qsizetype order, const QVariant &description);

    VUKDColumn(QString name, const QVariant &description);
    VUKDColumn(const VUKDColumn &) = delete;
    VUKDColumn &operator=(const VUKDColumn &) = delete;

    const QString &name() const { return m_name; }

    qint32 type() const { return m_type; }
    void setType(qint32 type);

    // The default as stored text; a null text when the column has none.
    const QString &defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString &defaultValue);
    // The default converted by the column's type: what a new record starts with.
    const QVariant &convertedDefaultValue() const { return m_convertedDefault; }

    bool isNullable() const { return m_nullable; }
    void setNullable(bool nullable) { m_nullable = nullable; }
    bool isAutoincrement() const { return m_autoincrement; }
    void setAutoincrement(bool autoincrement) { m_autoincrement = autoincrement; }
    bool isUnique() const { return m_unique; }
    void setUnique(bool unique) { m_unique = unique; }
    bool isPrimaryKey() const { return m_primaryKey; }

    // The key of the record property that holds the column's value; a null
    // text when the schema gives none (such a column is never read or set).
    const QString &mappingName() const { return m_mappingName; }
    qint32 mappingType() const { return m_mappingType; }

    // Where records made for this column's table keep its value (see
    // VUKDPropertyLayout); -1 without a mapping name.
    const VUKDPropertyLayout *layout() const { return m_layout; }
    int slot() const { return m_slot; }
    // The column's position in its table's `columns()`.
    int index() const { return m_index; }

private:
    friend class VUKDTable;
    void updateConvertedDefault();

    QString m_name;
    qint32 m_type = Int;
    QString m_defaultValue;
    QVariant m_convertedDefault;
    bool m_nullable = false;
    bool m_autoincrement = false;
    bool m_unique = false;
    bool m_primaryKey = false;
    QString m_mappingName;
    qint32 m_mappingType = Hidden;
    const VUKDPropertyLayout *m_layout = nullptr;
    int m_slot = -1;
    int m_index = -1;
};
