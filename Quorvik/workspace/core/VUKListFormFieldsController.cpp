/*
 * Presents the header texts of one form type's fields as a read-only, two-level item model.
 * setDocType() rebuilds the groups from the configuration inside a model reset, and the model
 * methods answer from that stored list without asking the configuration again. An index holds no
 * pointer: its internal id alone tells a group from a field and names the field's group.
 */
#include "VUKListFormFieldsController.h"

#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"

#include <QFont>

namespace {

// Group rows carry this internal id; a field row carries its group's row + 1.
constexpr quintptr GroupId = 0;

} // namespace

VUKListFormFieldsController::VUKListFormFieldsController(QObject *parent) : QAbstractItemModel(parent)
{
}

VUKListFormFieldsController::~VUKListFormFieldsController() = default;

void VUKListFormFieldsController::setDocType(const QString &docType)
{
    // QString's == takes a null and an empty string as equal, but only null means no form type
    // here, so nullness is compared too.
    if (docType == m_docType && docType.isNull() == m_docType.isNull())
        return;
    beginResetModel();
    m_docType = docType;
    m_groups = groupsFor(docType);
    endResetModel();
}

QList<VUKListFormFieldsController::Group> VUKListFormFieldsController::groupsFor(const QString &docType) const
{
    QList<Group> groups;
    if (docType.isNull() || !m_config)
        return groups;
    // When the configuration returns no value the loop runs over an empty list, so that group ends
    // up without fields and is dropped below.
    const auto headerTexts = [&](VUKCConfigTableTypes table, VUKCConfigRowTypes rows) {
        QStringList fields;
        for (const VUKCConfigRowPtr &row :
            m_config->configRowsForDocType(docType, table, rows).value_or(VUKCConfigRowList()))
            fields.append(
                m_config->configRowAttributeWithConfigRowId(
                            row->oid(), QStringLiteral("headerText"), QStringLiteral(""))
                    .toString());
        return fields;
    };
    const Group all[] = {
        {VUKBundle::text(QStringLiteral("HeaderFields"), VUKBundle::MissingKey::EmptyText),
            headerTexts(VUKCConfigTableTypeSingle, VUKCConfigRowTypeLine)},
        {VUKBundle::text(QStringLiteral("RecordsFields"), VUKBundle::MissingKey::EmptyText),
            headerTexts(VUKCConfigTableTypeTable, VUKCConfigRowTypeColumn)},
    };
    for (const Group &group : all) {
        if (!group.fields.isEmpty())
            groups.append(group);
    }
    return groups;
}

QModelIndex VUKListFormFieldsController::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // The parent's row is stored plus one because 0 marks a group: a field under group row 1 gets
    // id 2, and parent() turns 2 back into row 1.
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row()) + 1 : GroupId);
}

QModelIndex VUKListFormFieldsController::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == GroupId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, GroupId);
}

int VUKListFormFieldsController::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Only a group has children; a field row has none, which ends the tree at two levels.
    if (parent.column() != 0 || parent.internalId() != GroupId)
        return 0;
    return int(m_groups.at(parent.row()).fields.size());
}

int VUKListFormFieldsController::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant VUKListFormFieldsController::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const bool isGroup = index.internalId() == GroupId;
    if (role == Qt::DisplayRole) {
        // For a field the id gives the group and the row gives the place within it.
        return isGroup ? m_groups.at(index.row()).title
                       : m_groups.at(int(index.internalId() - 1)).fields.at(index.row());
    }
    if (role == Qt::FontRole && isGroup) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

Qt::ItemFlags VUKListFormFieldsController::flags(const QModelIndex &index) const
{
    // Shown, never selectable.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
