/*
 * Builds a catalogue context from the bundled schema and hands out its rows as typed records. The
 * factory registers the record classes, loads the schema and returns the context only if both
 * tables have a manager with a record class. The manager pointers are looked up by table name
 * after construction and again after each loadManagers, and row creation and listing go through
 * them.
 */
#include "VUKConfigContext.h"

#include "VUKBundle.h"
#include "VUKDDataManager.h"
#include "VUKDObjectClassRegistry.h"

namespace {

const QString kBatchTable = QStringLiteral("Batch");
const QString kProjectTable = QStringLiteral("Project");

// The schema names the record classes; they must be known before it loads.
void registerConfigRecordClasses()
{
    // A local static is initialised once, even with several threads calling, so the classes are
    // registered a single time.
    static const bool registered = [] {
        VUKDObjectClassRegistry::registerClass<VUKConfigBatch>(QStringLiteral("VUKConfigBatch"));
        VUKDObjectClassRegistry::registerClass<VUKConfigProject>(QStringLiteral("VUKConfigProject"));
        return true;
    }();
    Q_UNUSED(registered);
}

template<class Record> QList<std::shared_ptr<Record>> recordsOf(const VUKDDataManager *manager)
{
    QList<std::shared_ptr<Record>> records;
    if (!manager)
        return records;
    const VUKDObjectList objects = manager->allObjects();
    records.reserve(objects.size());
    for (const VUKDDataObjectPtr &object : objects) {
        // Objects of another class are skipped, so the list can be shorter than the table.
        if (auto record = std::dynamic_pointer_cast<Record>(object))
            records.append(std::move(record));
    }
    return records;
}

} // namespace

std::unique_ptr<VUKConfigContext> VUKConfigContext::initToolConfigContext()
{
    registerConfigRecordClasses();
    const QString path
        = VUKBundle::mainBundle().pathForResource(QStringLiteral("VUKConfigSchema"), QStringLiteral("plist"));
    if (path.isEmpty())
        return nullptr;
    // The key type is private, so although make_unique needs a public constructor, outside code
    // cannot name the key to call it.
    auto context = std::make_unique<VUKConfigContext>(ConstructionKey(), std::make_shared<VUKDSchema>(path));
    for (const VUKDDataManager *manager : context->rootManagers()) {
        if (!manager || !manager->objectsClass())
            return nullptr;
    }
    return context;
}

// Virtual calls made while the base constructor runs do not reach the loadManagers override, so
// the pointers must be taken here too.
VUKConfigContext::VUKConfigContext(ConstructionKey, std::shared_ptr<VUKDSchema> schema)
    : VUKDDataContext(std::move(schema))
{
    // The base constructor made the managers; find ours among them.
    takeManagers();
}

VUKConfigContext::~VUKConfigContext() = default;

void VUKConfigContext::loadManagers()
{
    // The base goes first, so that the pointers refer to the managers as it leaves them.
    VUKDDataContext::loadManagers();
    takeManagers();
}

void VUKConfigContext::takeManagers()
{
    m_batchManager = managerForTable(kBatchTable);
    m_projectManager = managerForTable(kProjectTable);
}

QList<VUKDDataManager *> VUKConfigContext::rootManagers() const
{
    // Either entry may be null when the schema lacks the table; the factory tests for that.
    return {m_batchManager, m_projectManager};
}

VUKConfigBatchPtr VUKConfigContext::createBatch() const
{
    return m_batchManager ? std::dynamic_pointer_cast<VUKConfigBatch>(m_batchManager->createObject()) : nullptr;
}

VUKConfigProjectPtr VUKConfigContext::createProject() const
{
    return m_projectManager ? std::dynamic_pointer_cast<VUKConfigProject>(m_projectManager->createObject()) : nullptr;
}

QList<VUKConfigBatchPtr> VUKConfigContext::batches() const
{
    return recordsOf<VUKConfigBatch>(m_batchManager);
}

QList<VUKConfigProjectPtr> VUKConfigContext::projects() const
{
    return recordsOf<VUKConfigProject>(m_projectManager);
}
