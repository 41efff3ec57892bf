// The demonstration service's data as the application reads it: its sets
// download by kind (three keying sets, one review set), its configuration
// loads with a pick list and the fields' places on the page, its dictionaries
// check words, and the review set opens on keyer A's values.
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKFPathProvider.h"
#include "VUKFPreferences.h"
#include "VUKField.h"
#include "VUKImageSetDownload.h"
#include "VUKImageSetOpening.h"
#include "VUKLine.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKSStatisticsManager.h"
#include "VUKTestService.h"
#include "VUKValidator.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The keyed value of the document's header line `order`.
QString headerValue(VUKDataManager &data, qint64 doc, qint64 order)
{
    for (const VUKFieldPtr &field : data.headerFieldsWithDocIndex(doc, 0).value_or(VUKFieldList()))
        if (field->line() && field->line()->lineOrder() == order)
            return field->value();
    return QStringLiteral("<none>");
}

// The demonstration service with the keying service's client signed in as
// its user, and the project it serves.
class VUKDemoData : public testing::Test {
protected:
    void SetUp() override
    {
        QString problem;
        m_service = VUKTestService::start({false, QString(), true}, &problem);
        ASSERT_NE(m_service, nullptr) << problem.toStdString();
        m_user = m_service->demo().value("user").toString();
        m_projectId = m_service->demo().value("projectID").toString();
        m_server = std::make_unique<VUKWOstrelWebServiceImpl>(QUrl(m_service->keyingServiceUrl()));
        m_server->setUserName(m_user, m_service->demo().value("password").toString());
        m_stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(m_service->statisticsServiceUrl()));
        VUKError error;
        const auto projects = m_server->availableProjectsForLanguage("EN", &error);
        ASSERT_TRUE(projects && projects->size() == 1) << error.localizedDescription().toStdString();
        m_project.emplace(projects->first());
    }

    // Downloads up to `count` sets of a kind (0 keying, 1 review) as the
    // download dialog does; how many came.
    qsizetype download(std::uint64_t count, std::uint32_t kind)
    {
        VUKImageSetDownload::Services services{m_server.get(), m_stats.get(), m_user, [] { return true; }};
        VUKImageSetDownload::Pacing pacing;
        pacing.firstPause = std::chrono::milliseconds(5);
        return VUKImageSetDownload(services, pacing).buildLocalBatch(*m_project, count, kind, nullptr).records.size();
    }

    // Opens a downloaded set as the image-set mode does.
    bool open(const VUKConfigBatch &batch, VUKError *error)
    {
        VUKImageSetOpening::Options options;
        options.userName = m_user;
        return m_opening.openImageSet(batch, options, error);
    }

    std::unique_ptr<VUKTestService> m_service;
    QString m_user;
    QString m_projectId;
    std::unique_ptr<VUKWOstrelWebServiceImpl> m_server;
    std::unique_ptr<VUKWOstrelStatsWebService> m_stats;
    std::optional<VUKWProjectRecord> m_project;
    VUKBatchInfo m_info;
    VUKDataManager m_data;
    VUKCConfigManager m_configuration;
    VUKSStatisticsManager m_statistics;
    VUKImageSetOpening m_opening{{&m_info, &m_data, nullptr, nullptr, &m_configuration, &m_statistics}};
};

TEST_F(VUKDemoData, DownloadsByKindAndOpensAsTheApplicationReadsIt)
{
    // The download dialog names the project's language only for a code of the language list.
    EXPECT_TRUE(VUKFPreferences::langList().contains(m_project->documentLanguage()))
        << "the project's language \"" << m_project->documentLanguage().toStdString() << "\" has no name";
    // And its locations for codes of the location table.
    for (const QString &code : m_project->locationCodes().split(u';'))
        EXPECT_TRUE(VUKFPreferences::locationDictinary().contains(code))
            << "the project's location \"" << code.toStdString() << "\" has no name";
    // Asked for more than there are: the keying sets only, then the review set.
    EXPECT_EQ(download(5, 0), 3);
    ASSERT_EQ(download(5, 1), 1);

    const auto rows = VUKLocalBatchCatalog(m_user, m_projectId).read();
    ASSERT_TRUE(rows && rows->batches.size() == 4);
    EXPECT_EQ(rows->batches.last()->role(), "Reviewer");
    for (const QString name : {"Parishes", "Surnames"})
        EXPECT_TRUE(QFileInfo::exists(VUKFPathProvider::userDictionaryPath() + "/" + name + ".dic"))
            << name.toStdString();

    VUKError error;
    ASSERT_TRUE(open(*rows->batches.last(), &error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(m_configuration.lastLoadFailed());
    EXPECT_EQ(m_configuration.defaultDocumentType(), "Baptism");
    EXPECT_EQ(m_info.keyType(), VUKBatchInfo::KeyTypeReview);
    ASSERT_EQ(m_info.docCount(), 2);
    EXPECT_EQ(m_data.docTypeForDocIndex(1), "Baptism");
    EXPECT_EQ(headerValue(m_data, 1, 0), "Norrby");
    EXPECT_EQ(headerValue(m_data, 2, 1), "1861");
    EXPECT_FALSE(m_data.isDocumentComplete(1)) << "a review starts on pages not yet reviewed";

    // The surname offers the surnames in a pick list, the parish in a
    // drop-down list, and every field has its place on the page, within the
    // form, so keying shows both.
    const auto surnames = m_configuration.propertyForDocType(
        "Baptism", VUKCConfigTableTypeTable, 0, VUKCConfigRowTypeColumn, "picklist");
    ASSERT_TRUE(surnames.has_value());
    EXPECT_EQ(surnames->value("dictionary"), "Surnames");
    const auto parishes = m_configuration.propertyForDocType(
        "Baptism", VUKCConfigTableTypeSingle, 0, VUKCConfigRowTypeLine, "picklist");
    ASSERT_TRUE(parishes.has_value());
    EXPECT_EQ(parishes->value("dropdownlist"), "true");
    EXPECT_FALSE(m_configuration.documentTypeSimpleFormForDocType("Baptism")) << "a simple form shows no highlight";
    const QRectF form(QPointF(), m_configuration.imageSizeForDocType("Baptism"));
    ASSERT_FALSE(form.isEmpty());
    for (qint64 order : {0, 1}) {
        const QRectF field = m_configuration.headerFocusRectangleForDocType("Baptism", order);
        EXPECT_TRUE(!field.isEmpty() && form.contains(field)) << "header line " << order;
    }
    for (qint64 order : {0, 1, 2}) {
        const QRectF field = m_configuration.recordFocusRectangleForDocType("Baptism", order);
        EXPECT_TRUE(!field.isEmpty() && form.contains(field)) << "record column " << order;
    }

    VUKValidator validator;
    validator.setDictionaryPath(m_info.dictionaryPath());
    EXPECT_TRUE(validator.isDictionaryNamed("Parishes", "norrby"));
    EXPECT_FALSE(validator.isDictionaryNamed("Parishes", "Holm"));
    EXPECT_TRUE(validator.isValidNames("Karin Holm", "Surnames", true, 3));
    m_opening.performSuspend();
    EXPECT_TRUE(m_service->violations().isEmpty()) << m_service->violations().join('\n').toStdString();
}

} // namespace
