#pragma once

// What the data-entry section's tests share: a project configuration and a
// new batch file written into a temporary folder, the batch data manager and
// batch information over them, a validator kept inside the folder, and one
// section of a document opened on them.
#include "VUKBatchFile.h"
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKError.h"
#include "VUKPrompts.h"
#include "VUKValidator.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Prompts that record the questions asked; the test answers them.
class VUKFakeEnterDataPrompts : public VUKPrompts {
public:
    QObject *beginAlert(QWidget *, const Alert &alert, QObject *, AlertEnd end) override
    {
        alerts.append(alert);
        ends.append(std::move(end));
        return nullptr;
    }
    void beginValidationSheet(QWidget *, QObject *, std::function<void()>) override { ++validationRequests; }
    void answer(int returnCode)
    {
        ASSERT_FALSE(ends.isEmpty());
        const AlertEnd end = ends.takeFirst();
        if (end)
            end(returnCode, false);
    }
    QList<Alert> alerts;
    QList<AlertEnd> ends;
    int validationRequests = 0;
};

class VUKDataSectionFixture : public testing::Test {
protected:
    using Cell = VUKDataSection::Cell;
    static constexpr auto H = VUKDataSection::HeaderGrid;
    static constexpr auto D = VUKDataSection::DetailsGrid;

    // Writes the configuration and a batch of `documents` documents of form
    // type "Census", keyed by "keyer1" as a keyer.
    void writeFiles(const char *configuration, qint64 documents)
    {
        ASSERT_TRUE(m_folder.isValid());
        m_validator.setDictionaryPath(m_folder.path());
        m_validator.setUserDictionaryPath(m_folder.filePath(QStringLiteral("none")));
        m_validator.setRecentlyUsedCachePath(m_folder.filePath(QStringLiteral("vcmru.bin")));
        QFile file(m_folder.filePath(QStringLiteral("P1_config.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(configuration);
        file.close();
        m_config = std::make_unique<VUKCConfigManager>(file.fileName());
        ASSERT_FALSE(m_config->lastLoadFailed());
        QStringList pages;
        for (qint64 doc = 1; doc <= documents; ++doc)
            pages.append(QStringLiteral("p%1.jpg").arg(doc));
        VUKError error;
        ASSERT_TRUE(VUKBatchFile::writeNewBatchFile(batchPath(), 42, QStringLiteral("Parish 1850"), pages, &error));
        m_data = std::make_unique<VUKDataManager>(batchPath());
        ASSERT_FALSE(m_data->lastReadFailed());
        for (qint64 doc = 1; doc <= documents; ++doc)
            m_data->setDocType(QStringLiteral("Census"), doc);
        m_info.setKeyType(VUKDataSection::KeyerType);
        m_info.setBatchOperator(QStringLiteral("keyer1"));
    }

    QString batchPath() const { return m_folder.filePath(QStringLiteral("Batch.xml")); }

    // Shows the document's section in a new, loaded section object, its
    // fields placed on the page by `fieldAjuster` (lent) when one is given.
    VUKDataSection &open(qint64 doc, const QString &type = QStringLiteral("Census"), qint64 section = 0,
        VUKFieldAjuster *fieldAjuster = nullptr, QPointF offset = QPointF())
    {
        m_info.setCurrentDocIndex(doc);
        m_info.setCurrentDocType(type);
        m_section = std::make_unique<VUKDataSection>(*m_data, *m_config, m_info, fieldAjuster, section, offset);
        m_section->setValidator(&m_validator);
        m_section->setReviewMode(m_info.keyType() == VUKDataSection::ReviewerType);
        m_section->reload();
        return *m_section;
    }

    VUKDataSection &section() { return *m_section; }

    QTemporaryDir m_folder;
    VUKValidator m_validator;
    std::unique_ptr<VUKCConfigManager> m_config;
    std::unique_ptr<VUKDataManager> m_data;
    VUKBatchInfo m_info;
    std::unique_ptr<VUKDataSection> m_section;
};
