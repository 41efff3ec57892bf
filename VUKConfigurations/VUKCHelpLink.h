#pragma once

#include "VUKCDataObject.h"
#include "VUKCRecordPointers.h"

#include <QString>

#include <optional>

// A help address of a configuration row. Its row key is a number that may be
// absent (an unlinked help link).
class VUKCHelpLink : public VUKCDataObject {
public:
    QString tableName() const override;

    std::optional<qint64> configRowId() const;
    void setConfigRowId(std::optional<qint64> value);
    QString URL() const;
    void setURL(const QString &value);

    // The row whose configRowId is this link's number; none for an unlinked
    // help link.
    VUKCConfigRowPtr configRow() const;
    // Stores the row's configRowId as the link's number (none for no row).
    void setConfigRow(const VUKCConfigRow *configRow);
};
