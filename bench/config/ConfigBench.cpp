// What laying out one data-entry section asks the configuration: the section's
// rows, then per row its caption, help, data type, pick list, limits, flags,
// validation rules, id, data property name and focus rectangle. Measured on a
// configuration of 50 form types x 2 sections x 60 rows x 10 properties, one
// 60-row section per iteration (target: at most 10 ms), and against the same
// look-ups answered by walking whole tables, as a manager without indexes does.
#include "ConfigurationGenerator.h"
#include "VUKBundle.h"
#include "VUKCConfigManager.h"
#include "VUKCConfigRow.h"
#include "VUKCDataContext.h"
#include "VUKCTextValues.h"
#include "VUKDDataManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "VUKBenchmarkCheck.h"
#include "VUKBenchmarkMain.h"
#include "VUKTestPaths.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

namespace {

constexpr int kFormTypes = 50;
constexpr int kRowsPerSection = 60;
constexpr int kPropertiesPerRow = 10;

constexpr VUKCConfigTableTypes kTable = VUKCConfigTableTypeTable;
constexpr VUKCConfigRowTypes kColumn = VUKCConfigRowTypeColumn;

const char *const kSingleValues[] = {"maxLength", "maxItems", "maxMruWords", "casing", "dictionary"};
const char *const kFlags[] = {"useMru", "useQuickKeys", "noSpacesMode", "useTextCue"};
const char *const kRules[] = {"picklist", "validation", "numRange", "date"};

// The generated configuration, loaded once for every benchmark.
class LoadedConfiguration {
public:
    static LoadedConfiguration &shared()
    {
        static LoadedConfiguration configuration;
        return configuration;
    }

    VUKCConfigManager &manager() { return *m_manager; }

private:
    LoadedConfiguration()
    {
        const QString path = m_folder.filePath(QStringLiteral("P1_config.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the generated configuration");
        file.write(ConfigurationGenerator(kFormTypes, kRowsPerSection, kPropertiesPerRow).document());
        file.close();
        m_manager = std::make_unique<VUKCConfigManager>(path);
        if (m_manager->lastLoadFailed() || m_manager->documentTypes().size() != kFormTypes)
            qFatal("the generated configuration did not load");
    }

    QTemporaryDir m_folder;
    std::unique_ptr<VUKCConfigManager> m_manager;
};

// What laying out a section gave: the rows laid out (all of the section's,
// or the case measured a look-up that found nothing) and a checksum of the
// answers, which keeps the compiler from dropping any query.
struct LaidOut {
    qint64 rows = 0;
    qint64 checksum = 0;
};

bool laidOutWholeSection(benchmark::State &state, const LaidOut &laidOut)
{
    return VUKBenchmarkCheck(state, laidOut.rows == kRowsPerSection && laidOut.checksum > 0,
        "laid out " + std::to_string(laidOut.rows) + " rows, not " + std::to_string(kRowsPerSection));
}

// Every query of one section's layout.
LaidOut layOutSection(VUKCConfigManager &config, const QString &formType)
{
    if (config.hasNoEntryFieldsForDocType(formType))
        return {};
    const VUKCConfigRowList rows = config.configRowsForDocType(formType, kTable, kColumn).value_or(VUKCConfigRowList());
    qint64 checksum = 0;
    for (qint64 column = 0; column < rows.size(); ++column) {
        const qint64 rowId = rows.at(column)->oid();
        checksum += config.singlePropertyWithConfigRowId(rowId, QStringLiteral("dataType"), column).size();
        checksum += config.configRowAttributeWithConfigRowId(rowId, QStringLiteral("headerText"), QString()).isValid();
        checksum += config.configRowAttributeWithConfigRowId(rowId, QStringLiteral("ToolTip"), QString()).isValid();
        checksum += config.configRowAttributeWithConfigRowId(rowId, QStringLiteral("ContextHelp"), QString()).isValid();
        checksum += config.hasNoEntryFieldsForDocType(formType);
        for (const char *name : kSingleValues)
            checksum += config.singlePropertyWithConfigRowId(rowId, QLatin1String(name), column).size();
        for (const char *name : kFlags)
            checksum += config.singleBoolPropertyWithConfigRowId(rowId, QLatin1String(name));
        for (const char *name : kRules) {
            const std::optional<VUKCPropertyDictionary> rule
                = config.propertyForDocType(formType, kTable, column, kColumn, QLatin1String(name));
            checksum += rule ? rule->size() : 0;
        }
        checksum += config.singlePropertyForDocType(formType, kTable, column, kColumn, QStringLiteral("casing")).size();
        checksum += config.configRowIdForDocType(formType, kTable, column, kColumn) == rowId;
        checksum += config.dataPropertyNameWithConfigRowId(rowId).size();
        checksum += qint64(config.recordFocusRectangleForDocType(formType, column).width());
        checksum += config.integerConfigRowAttributeWithConfigRowId(rowId, QStringLiteral("order"), 1);
        checksum += config.boolConfigRowAttributeWithConfigRowId(rowId, QStringLiteral("audit"), false);
    }
    return {rows.size(), checksum};
}

void BM_SectionLayoutQueries(benchmark::State &state)
{
    VUKCConfigManager &config = LoadedConfiguration::shared().manager();
    // The store builds the indexes the queries use on first use, once per
    // configuration: one layout before the timing builds them, so that the
    // figure is a layout's on an open configuration whatever ran before.
    laidOutWholeSection(state, layOutSection(config, ConfigurationGenerator::formTypeName(0)));
    int form = 0;
    for (auto _ : state) {
        const LaidOut laidOut = layOutSection(config, ConfigurationGenerator::formTypeName(form));
        benchmark::DoNotOptimize(laidOut);
        if (!laidOutWholeSection(state, laidOut))
            break;
        form = (form + 1) % kFormTypes;
    }
    state.counters["rows"] = kRowsPerSection;
}
BENCHMARK(BM_SectionLayoutQueries)->Unit(benchmark::kMillisecond);

// The baseline: the same kinds of look-up made by walking the tables. The
// section's row at each position, then for each of the row's property queries
// the property and its values, and the row's rectangle.
VUKDDataObjectPtr firstWhere(const VUKDDataManager *manager, const VUKDDataManager::Filter &filter)
{
    return manager->singleObjectUsingFilter(filter);
}

LaidOut layOutSectionByTableScans(VUKCDataContext &context, const QString &formType)
{
    const auto typeIs = [](const VUKDDataObject &record, const char *type) {
        return VUKCTextValues::equalsIgnoringCase(
            record.valueForKey(QStringLiteral("type")).toString(), QLatin1String(type));
    };
    const VUKDDataObjectPtr form = firstWhere(context.documentType(), [&](const VUKDDataObject &record) {
        return VUKCTextValues::equalsIgnoringCase(record.valueForKey(QStringLiteral("name")).toString(), formType);
    });
    if (!form)
        return {};
    const QVariant formId = form->valueForKey(QStringLiteral("documentTypeId"));
    const VUKDDataObjectPtr section = firstWhere(context.configTable(), [&](const VUKDDataObject &record) {
        return record.valueForKey(QStringLiteral("documentTypeId")) == formId && typeIs(record, "table");
    });
    if (!section)
        return {};
    const QVariant sectionId = section->valueForKey(QStringLiteral("configTableId"));
    // The property names layOutSection() asks each row for.
    QStringList propertyNames = {QStringLiteral("dataType"), QStringLiteral("casing")};
    for (const auto &names : {std::span<const char *const>(kSingleValues), std::span<const char *const>(kFlags),
             std::span<const char *const>(kRules)}) {
        for (const char *name : names)
            propertyNames.append(QLatin1String(name));
    }
    LaidOut laidOut;
    for (qint64 column = 0; column < kRowsPerSection; ++column) {
        const VUKDDataObjectPtr row = firstWhere(context.configRow(), [&](const VUKDDataObject &record) {
            return record.valueForKey(QStringLiteral("configTableId")) == sectionId
                && record.valueForKey(QStringLiteral("order")).toLongLong() == column && typeIs(record, "column");
        });
        if (!row)
            continue;
        ++laidOut.rows;
        const QVariant rowKey = row->valueForKey(QStringLiteral("configRowId"));
        for (const QString &name : propertyNames) {
            const VUKDDataObjectPtr property = firstWhere(context.property(), [&](const VUKDDataObject &record) {
                return record.valueForKey(QStringLiteral("configRowId")) == rowKey
                    && VUKCTextValues::equalsIgnoringCase(record.valueForKey(QStringLiteral("name")).toString(), name);
            });
            if (!property)
                continue;
            const QVariant propertyId = property->valueForKey(QStringLiteral("propertyId"));
            laidOut.checksum += qint64(context.value()
                                           ->allObjectsUsingFilter([&](const VUKDDataObject &record) {
                                               return record.valueForKey(QStringLiteral("propertyId")) == propertyId;
                                           })
                                           .size());
        }
        laidOut.checksum += firstWhere(context.rectangleSize(), [&](const VUKDDataObject &record) {
            return record.valueForKey(QStringLiteral("configRowId")) == rowKey;
        }) != nullptr;
    }
    return laidOut;
}

void BM_SectionLayoutByTableScans(benchmark::State &state)
{
    VUKCDataContext &context = *LoadedConfiguration::shared().manager().configDataContext();
    int form = 0;
    for (auto _ : state) {
        const LaidOut laidOut = layOutSectionByTableScans(context, ConfigurationGenerator::formTypeName(form));
        benchmark::DoNotOptimize(laidOut);
        if (!laidOutWholeSection(state, laidOut))
            break;
        form = (form + 1) % kFormTypes;
    }
    state.counters["rows"] = kRowsPerSection;
}
BENCHMARK(BM_SectionLayoutByTableScans)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    VUKBundle::mainBundle().setResourcePath(VUKTestPaths::source(QStringLiteral("resources")));
    return VUKRunBenchmarks(argc, argv);
}
