#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// One field of a single section (a line row) or one column of a table section
// (a column row). `oid` is the id every configuration query takes;
// `configRowId` is the key its properties, help links and rectangles refer to.
class VUKCConfigRow : public VUKCDataObject {
public:
    QString tableName() const override;

    qint64 oid() const;
    void setOid(qint64 value);
    qint64 configRowId() const;
    void setConfigRowId(qint64 value);
    qint64 configTableId() const;
    void setConfigTableId(qint64 value);
    qint64 order() const;
    void setOrder(qint64 value);
    QString type() const;
    void setType(const QString &value);
    QString headerText() const;
    void setHeaderText(const QString &value);
    QString dataPropertyName() const;
    void setDataPropertyName(const QString &value);
    bool audit() const;
    void setAudit(bool value);
    qint64 failPercentAllowed() const;
    void setFailPercentAllowed(qint64 value);
    QString toolTip() const;
    void setToolTip(const QString &value);
    QString contextHelp() const;
    void setContextHelp(const QString &value);

    // The section whose configTableId is this one's.
    VUKCConfigTablePtr configTable() const;
    // Copies the section's configTableId (0 for none).
    void setConfigTable(const VUKCConfigTable *configTable);
    // The properties, help links and rectangles whose row key is this row's
    // configRowId, in insertion order.
    QList<VUKCPropertyPtr> properties() const;
    QList<VUKCHelpLinkPtr> helpLinks() const;
    QList<VUKCRectangleSizePtr> rectangleSizes() const;

    VUKDObjectList objectsForNavigation(const QString &navigationName) const override;
};
