/*
 * Builds one manager per table of its schema and passes documents between those managers and local
 * files. Loading opens the file and hands it to a reader; saving gives VUKSafeSave a callback that
 * runs the writer on the device it supplies. The managers refer to this context and to the
 * schema's tables, so neither may go away before them.
 */
#include "VUKDDataContext.h"

#include "VUKDDataManager.h"
#include "VUKDDocumentReader.h"
#include "VUKDDocumentWriter.h"
#include "VUKRegularFile.h"
#include "VUKSafeSave.h"

#include <QFile>

VUKDDataContext::VUKDDataContext(std::shared_ptr<VUKDSchema> schema)
    : m_schema(schema ? std::move(schema) : std::make_shared<VUKDSchema>(QString()))
{
    // Named with its class because virtual dispatch does not reach a subclass from here: an
    // override does not run during construction.
    VUKDDataContext::loadManagers();
}

VUKDDataContext::~VUKDDataContext() = default;

void VUKDDataContext::loadManagers()
{
    // The lookup holds plain pointers into m_managers, so it is emptied before their owners go.
    m_managersByTable.clear();
    m_managers.clear();
    const QMap<QString, VUKDTable *> &tables = m_schema->tables();
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        m_managers.push_back(std::make_unique<VUKDDataManager>(*this, *it.value()));
        m_managersByTable.emplace(it.key(), m_managers.back().get());
    }
}

VUKDDataManager *VUKDDataContext::managerForTable(const QString &tableName) const
{
    const auto found = m_managersByTable.find(tableName);
    return found == m_managersByTable.end() ? nullptr : found->second;
}

QList<VUKDDataManager *> VUKDDataContext::rootManagers() const
{
    return {};
}

void VUKDDataContext::cleanup()
{
    // Every record goes, so nothing needs to cascade: each manager simply lets
    // go of all its records.
    for (const auto &manager : m_managers)
        manager->detachAllObjects();
}

bool VUKDDataContext::readFromURL(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    QFile file(url.toLocalFile());
    if (!VUKRegularFile::open(file))
        return false;
    return VUKDDocumentReader(*this, readsOnlyItsOwnRoot() ? m_schema->contextName() : QString()).read(file);
}

bool VUKDDataContext::writeToURL(const QUrl &url, bool, VUKError *error) const
{
    if (!url.isLocalFile()) {
        VUKSetError(error, VUKSafeSave::refusal(url.toString(), QStringLiteral("it names no file on this computer")));
        return false;
    }
    return VUKSafeSave::write(
        url.toLocalFile(), [this](QIODevice &device) { return VUKDDocumentWriter(*this).write(device); }, error);
}
