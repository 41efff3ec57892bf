#pragma once

#include "VUKConfigRecord.h"

#include <QString>

#include <memory>

// A project of the local batch catalogue (table "Project"): one row is added
// with every downloaded set, so a project may have several; readers take the
// last one.
class VUKConfigProject : public VUKConfigRecord {
public:
    QString tableName() const override;

    QString projectId() const;
    void setProjectId(const QString &value);
    QString name() const;
    void setName(const QString &value);
    qint64 numberOfBatches() const;
    void setNumberOfBatches(qint64 value);
    // The project's document language.
    QString languageCode() const;
    void setLanguageCode(const QString &value);
    qint64 difficulty() const;
    void setDifficulty(qint64 value);
};

using VUKConfigProjectPtr = std::shared_ptr<VUKConfigProject>;
