/*
 * Owns the open set's objects and lends them out as plain pointers through session(), which stay
 * valid only while this object lives.
 */
#include "VUKOpenSet.h"

#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKDataManager.h"
#include "VUKImageSetOpening.h"
#include "VUKSStatisticsManager.h"

VUKOpenSet::VUKOpenSet()
    : m_batchInfo(std::make_unique<VUKBatchInfo>()),
      m_batchData(std::make_unique<VUKDataManager>()),
      m_batchDataA(std::make_unique<VUKDataManager>()),
      m_batchDataB(std::make_unique<VUKDataManager>()),
      m_configData(std::make_unique<VUKCConfigManager>()),
      m_statistics(std::make_unique<VUKSStatisticsManager>())
{
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
VUKOpenSet::~VUKOpenSet() = default;

VUKModeSession VUKOpenSet::session() const
{
    return {m_batchInfo.get(), m_batchData.get(), m_batchDataA.get(), m_batchDataB.get(), m_configData.get(),
        m_statistics.get()};
}

bool VUKOpenSet::save(VUKError *error)
{
    // No set open (or one already put away): nothing to write.
    const bool saved = m_batchData->batchFileName().isEmpty() || m_batchData->saveBatch(error);
    // Runs even when the batch file failed, so the statistics are not lost with it; the result
    // tells of the batch file alone.
    VUKImageSetOpening(session()).saveStatistics();
    return saved;
}
