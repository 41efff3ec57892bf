#pragma once

#include "VUKConfigBatch.h"
#include "VUKConfigProject.h"
#include "VUKDDataContext.h"

#include <QList>

#include <memory>

class VUKDDataManager;

// The object-store context of one local batch catalogue file
// ("<project id>_config_local.xml"): the tables "Batch" and "Project" of the
// bundle's "VUKConfigSchema" resource, written in that order directly inside
// the root element. Each use of a catalogue makes a context of its own, reads
// the whole file, changes rows and writes it back; VUKLocalBatchCatalog does
// that under the file's lock.
class VUKConfigContext : public VUKDDataContext {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // An empty catalogue with its two managers; null when the schema resource
    // is missing or lacks either table or its record class.
    static std::unique_ptr<VUKConfigContext> initToolConfigContext();

    VUKConfigContext(ConstructionKey, std::shared_ptr<VUKDSchema> schema);
    ~VUKConfigContext() override;

    void loadManagers() override;
    // [Batch manager, Project manager].
    QList<VUKDDataManager *> rootManagers() const override;
    bool readsOnlyItsOwnRoot() const override { return true; }

    // The managers of the two tables (lent).
    VUKDDataManager *batchManager() const { return m_batchManager; }
    VUKDDataManager *projectManager() const { return m_projectManager; }

    // New rows of the tables, not yet added.
    VUKConfigBatchPtr createBatch() const;
    VUKConfigProjectPtr createProject() const;
    // The held rows in file (insertion) order.
    QList<VUKConfigBatchPtr> batches() const;
    QList<VUKConfigProjectPtr> projects() const;

private:
    void takeManagers();

    VUKDDataManager *m_batchManager = nullptr;
    VUKDDataManager *m_projectManager = nullptr;
};
