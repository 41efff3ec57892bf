#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

class VUKCConfigManager;

// The fields of one form type as the form-type picker lists them: a group
// "HeaderFields" with the header fields and a group "RecordsFields" with the
// record fields, each by the configuration's order and titled by its header
// text; an empty group is left out. A tree of one column whose rows cannot
// be selected: the list only shows what the keyer will key.
class VUKListFormFieldsController : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit VUKListFormFieldsController(QObject *parent = nullptr);
    ~VUKListFormFieldsController() override;

    // Lent; set before setDocType().
    void setConfigData(VUKCConfigManager *config) { m_config = config; }
    VUKCConfigManager *configData() const { return m_config; }
    // The form type whose fields are listed; a null string for none (an empty
    // list). The list is made anew only when the type changes.
    void setDocType(const QString &docType);
    QString docType() const { return m_docType; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Group {
        QString title;
        QStringList fields;
    };
    QList<Group> groupsFor(const QString &docType) const;

    VUKCConfigManager *m_config = nullptr;
    QString m_docType;
    QList<Group> m_groups;
};
