// The demonstration service's data as the application reads it: its sets
// download by kind (three keying sets, one review set), its configuration
// loads with a pick list and the fields' places on the page, its dictionaries
// check words, the review set opens on keyer A's values, and the fields of a
// section the keyer adds lie on their cells of the drawn page.
#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKDataSection.h"
#include "VUKEnterDataMode.h"
#include "VUKFPathProvider.h"
#include "VUKFPreferences.h"
#include "VUKField.h"
#include "VUKImageSetDownload.h"
#include "VUKImageSetOpening.h"
#include "VUKLine.h"
#include "VUKLocalBatchCatalog.h"
#include "VUKMainWindowControlling.h"
#include "VUKPageImageReader.h"
#include "VUKRoadModes.h"
#include "VUKSStatisticsManager.h"
#include "VUKTestEnvironment.h"
#include "VUKTestService.h"
#include "VUKUserDefaults.h"
#include "VUKValidator.h"
#include "VUKWOstrelStatsWebService.h"
#include "VUKWOstrelWebServiceImpl.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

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

// A main window that keeps its page: the enter-data mode is only laid out.
class PageWindow : public VUKMainWindowControlling {
public:
    std::int32_t nextMode() const override { return EnterDataMode; }
    void setNextMode(std::int32_t) override { }
    void selectNextTab() override { }
    void selectNextDocument() override { }
    void selectPrevDocument() override { }
    void openBatchForKeyingWithRole(std::int32_t) override { }
    void enableArbitrateMode(bool) override { }
    QWidget *mainWindow() const override { return nullptr; }
};

// Whether the picture is ruled along the edge from `from` to `to`: a
// ruling's grey is darker than the paper and lighter than the ink.
bool ruledAlong(const QImage &page, QPointF from, QPointF to)
{
    for (double share : {0.1, 0.5, 0.9}) {
        const QPoint point = (from + (to - from) * share).toPoint();
        if (!page.rect().contains(point))
            return false;
        const int grey = qGray(page.pixel(point));
        if (grey < 100 || grey > 200)
            return false;
    }
    return true;
}

// Whether `cell` is one of the ruled record cells of the page.
bool isRuledCell(const QImage &page, const QRectF &cell)
{
    return ruledAlong(page, cell.topLeft(), cell.topRight()) && ruledAlong(page, cell.bottomLeft(), cell.bottomRight())
        && ruledAlong(page, cell.topLeft(), cell.bottomLeft()) && ruledAlong(page, cell.topRight(), cell.bottomRight());
}

// Whether `cell` holds ink: the pen stroke of a header field written there.
bool holdsInk(const QImage &page, const QRectF &cell)
{
    const QRect pixels = cell.toRect() & page.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(page.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST_F(VUKDemoData, AnAddedSectionsFieldsLieOnTheirCellsOfThePage)
{
    ASSERT_EQ(download(1, 0), 1);
    const auto rows = VUKLocalBatchCatalog(m_user, m_projectId).read();
    ASSERT_TRUE(rows && rows->batches.size() == 1);
    VUKError error;
    ASSERT_TRUE(open(*rows->batches.first(), &error)) << error.localizedDescription().toStdString();

    // The enter-data mode lays the first page out as the program does, on
    // the page's size.
    PageWindow window;
    VUKRoadPrompts prompts;
    VUKUserDefaults defaults(VUKTestEnvironment::homePath() + QStringLiteral("/preferences.conf"));
    VUKEnterDataMode mode(m_info, m_data, m_configuration, window, prompts, defaults, nullptr);
    const QString pagePath = mode.selectedMediaURL().toLocalFile();
    const QImage page(pagePath);
    ASSERT_FALSE(page.isNull()) << pagePath.toStdString();
    mode.setPageSize(VUKPageImageReader::unitSizeOfFile(pagePath).value_or(QSizeF()));
    mode.reloadData();
    ASSERT_NE(mode.currentSection(), nullptr);

    // Two records keyed, then Ctrl+Alt+N with the second selected, answered
    // with an empty section; in it the first record keyed.
    using Cell = VUKDataSection::Cell;
    constexpr auto H = VUKDataSection::HeaderGrid;
    constexpr auto D = VUKDataSection::DetailsGrid;
    const auto key = [&](Cell cell, const QString &value) {
        VUKDataSection &section = *mode.currentSection();
        section.setSelection(cell);
        section.beginEditing(cell);
        return section.setValue(cell, value);
    };
    ASSERT_TRUE(key({D, 0, 1}, QStringLiteral("Holm")));
    ASSERT_TRUE(key({D, 1, 1}, QStringLiteral("Lind")));
    mode.currentSection()->addSection(false);
    ASSERT_EQ(mode.currentSectionIndex(), 1);
    ASSERT_TRUE(key({D, 0, 1}, QStringLiteral("Berg")));
    const VUKDataSection &first = *mode.section(0);
    const VUKDataSection &added = *mode.section(1);

    const struct {
        const char *fault;
        Cell cell;
    } fields[] = {
        {"the parish stands beside its place", {H, 0, 1}},
        {"the year stands beside its place", {H, 0, 2}},
        {"the first record's surname stands beside its cell", {D, 0, 1}},
        {"the first record's given names stand beside their cell", {D, 0, 2}},
        {"the first record's age stands beside its cell", {D, 0, 3}},
        {"the next record's surname stands beside its cell", {D, 1, 1}},
        {"the next record's age stands beside its cell", {D, 1, 3}},
    };
    for (const auto &field : fields) {
        const VUKFieldEntry *entry = added.entry(field.cell.grid, field.cell.row, field.cell.column);
        ASSERT_NE(entry, nullptr) << field.fault;
        const QRectF place = entry->focusRect();
        if (field.cell.grid == H) {
            // The page's one header, written above the sections' tables.
            EXPECT_TRUE(holdsInk(page, place)) << field.fault;
            continue;
        }
        EXPECT_TRUE(isRuledCell(page, place)) << field.fault;
        const VUKFieldEntry *before = first.entry(D, field.cell.row, field.cell.column);
        ASSERT_NE(before, nullptr) << field.fault;
        EXPECT_FALSE(place.intersects(before->focusRect())) << field.fault << ": on the first section's record";
    }
}

} // namespace
