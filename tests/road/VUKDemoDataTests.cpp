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

namespace {

// The keyed value of the document's header line `order`.
QString headerValue(VUKDataManager &data, qint64 doc, qint64 order)
{
    for (const VUKFieldPtr &field : data.headerFieldsWithDocIndex(doc, 0).value_or(VUKFieldList()))
        if (field->line() && field->line()->lineOrder() == order)
            return field->value();
    return QStringLiteral("<none>");
}

TEST(VUKDemoData, DownloadsByKindAndOpensAsTheApplicationReadsIt)
{
    QString problem;
    const auto service = VUKTestService::start({false, QString(), true}, &problem);
    ASSERT_NE(service, nullptr) << problem.toStdString();
    const QString user = service->demo().value("user").toString();
    const QString projectId = service->demo().value("projectID").toString();
    VUKWOstrelWebServiceImpl server{QUrl(service->keyingServiceUrl())};
    server.setUserName(user, service->demo().value("password").toString());
    const auto stats = VUKWOstrelStatsWebService::newServiceWithURL(QUrl(service->statisticsServiceUrl()));

    VUKError error;
    const auto projects = server.availableProjectsForLanguage("EN", &error);
    ASSERT_TRUE(projects && projects->size() == 1) << error.localizedDescription().toStdString();
    // The download dialog names the project's language only for a code of the language list.
    EXPECT_TRUE(VUKFPreferences::langList().contains(projects->first().documentLanguage()))
        << "the project's language \"" << projects->first().documentLanguage().toStdString() << "\" has no name";
    // And its locations for codes of the location table.
    for (const QString &code : projects->first().locationCodes().split(u';'))
        EXPECT_TRUE(VUKFPreferences::locationDictinary().contains(code))
            << "the project's location \"" << code.toStdString() << "\" has no name";
    VUKImageSetDownload::Services services{&server, stats.get(), user, [] { return true; }};
    VUKImageSetDownload::Pacing pacing;
    pacing.firstPause = std::chrono::milliseconds(5);
    // Asked for more than there are: the keying sets only, then the review set.
    const auto keying = VUKImageSetDownload(services, pacing).buildLocalBatch(projects->first(), 5, 0, nullptr);
    EXPECT_EQ(keying.records.size(), 3);
    const auto review = VUKImageSetDownload(services, pacing).buildLocalBatch(projects->first(), 5, 1, nullptr);
    ASSERT_EQ(review.records.size(), 1);

    const auto rows = VUKLocalBatchCatalog(user, projectId).read();
    ASSERT_TRUE(rows && rows->batches.size() == 4);
    EXPECT_EQ(rows->batches.last()->role(), "Reviewer");
    for (const QString name : {"Parishes", "Surnames"})
        EXPECT_TRUE(QFileInfo::exists(VUKFPathProvider::userDictionaryPath() + "/" + name + ".dic"))
            << name.toStdString();

    VUKBatchInfo info;
    VUKDataManager data;
    VUKCConfigManager configuration;
    VUKSStatisticsManager statistics;
    VUKImageSetOpening opening({&info, &data, nullptr, nullptr, &configuration, &statistics});
    VUKImageSetOpening::Options options;
    options.userName = user;
    ASSERT_TRUE(opening.openImageSet(*rows->batches.last(), options, &error))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(configuration.lastLoadFailed());
    EXPECT_EQ(configuration.defaultDocumentType(), "Baptism");
    EXPECT_EQ(info.keyType(), VUKBatchInfo::KeyTypeReview);
    ASSERT_EQ(info.docCount(), 2);
    EXPECT_EQ(data.docTypeForDocIndex(1), "Baptism");
    EXPECT_EQ(headerValue(data, 1, 0), "Norrby");
    EXPECT_EQ(headerValue(data, 2, 1), "1861");
    EXPECT_FALSE(data.isDocumentComplete(1)) << "a review starts on pages not yet reviewed";

    // The surname offers the surnames in a pick list, the parish in a
    // drop-down list, and every field has its place on the page, within the
    // form, so keying shows both.
    const auto surnames
        = configuration.propertyForDocType("Baptism", VUKCConfigTableTypeTable, 0, VUKCConfigRowTypeColumn, "picklist");
    ASSERT_TRUE(surnames.has_value());
    EXPECT_EQ(surnames->value("dictionary"), "Surnames");
    const auto parishes
        = configuration.propertyForDocType("Baptism", VUKCConfigTableTypeSingle, 0, VUKCConfigRowTypeLine, "picklist");
    ASSERT_TRUE(parishes.has_value());
    EXPECT_EQ(parishes->value("dropdownlist"), "true");
    EXPECT_FALSE(configuration.documentTypeSimpleFormForDocType("Baptism")) << "a simple form shows no highlight";
    const QRectF form(QPointF(), configuration.imageSizeForDocType("Baptism"));
    ASSERT_FALSE(form.isEmpty());
    for (qint64 order : {0, 1}) {
        const QRectF field = configuration.headerFocusRectangleForDocType("Baptism", order);
        EXPECT_TRUE(!field.isEmpty() && form.contains(field)) << "header line " << order;
    }
    for (qint64 order : {0, 1, 2}) {
        const QRectF field = configuration.recordFocusRectangleForDocType("Baptism", order);
        EXPECT_TRUE(!field.isEmpty() && form.contains(field)) << "record column " << order;
    }

    VUKValidator validator;
    validator.setDictionaryPath(info.dictionaryPath());
    EXPECT_TRUE(validator.isDictionaryNamed("Parishes", "norrby"));
    EXPECT_FALSE(validator.isDictionaryNamed("Parishes", "Holm"));
    EXPECT_TRUE(validator.isValidNames("Karin Holm", "Surnames", true, 3));
    opening.performSuspend();
    EXPECT_TRUE(service->violations().isEmpty()) << service->violations().join('\n').toStdString();
}

} // namespace
