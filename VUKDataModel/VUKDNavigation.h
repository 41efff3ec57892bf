#pragma once

#include <QString>
#include <QVariant>

// A relation from one table to another. A navigation of kind Children lists
// the records of the other table (`inverseTable`) that belong to a record of
// this table; with the delete rule Cascade, deleting the record deletes them
// too, and when `nested` is set the document writes them inside the record's
// element. The navigation's name is also the name under which a record answers
// the related records (VUKDDataObject::objectsForNavigation).
//
// On the child's side, a navigation to the parent's table tells the document
// reader which parent value to copy into the child: the parent's value under
// `inverseKeyColumnMapping` is set on the child under `keyColumnMapping`.
class VUKDNavigation {
public:
    enum Kind : qint32 { KindNone = 0, KindChildren = 1 };
    enum DeleteRule : qint32 { DeleteRuleNone = 0, DeleteRuleCascade = 1 };

    VUKDNavigation(QString name, const QVariant &description);
    VUKDNavigation(const VUKDNavigation &) = delete;
    VUKDNavigation &operator=(const VUKDNavigation &) = delete;

    const QString &name() const { return m_name; }
    qint32 kind() const { return m_kind; }
    qint32 deleteRule() const { return m_deleteRule; }
    const QString &inverseTable() const { return m_inverseTable; }
    const QString &keyColumnMapping() const { return m_keyColumnMapping; }
    const QString &inverseKeyColumnMapping() const { return m_inverseKeyColumnMapping; }
    // Kept for the schema's readers; the store itself does not consult it.
    const QString &inverseNavigation() const { return m_inverseNavigation; }
    bool isNested() const { return m_nested; }

    bool cascadesDeletion() const { return m_kind == KindChildren && m_deleteRule == DeleteRuleCascade; }

private:
    QString m_name;
    qint32 m_kind = KindNone;
    qint32 m_deleteRule = DeleteRuleNone;
    QString m_inverseTable;
    QString m_keyColumnMapping;
    QString m_inverseKeyColumnMapping;
    QString m_inverseNavigation;
    bool m_nested = false;
};
