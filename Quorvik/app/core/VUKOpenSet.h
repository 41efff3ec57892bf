#pragma once

#include "VUKModeController.h"

#include <memory>

class VUKBatchInfo;
class VUKCConfigManager;
class VUKDataManager;
class VUKError;
class VUKSStatisticsManager;

// The objects of the open set, made empty once for the program's life: the
// open set's state, the data managers of its batch file and of keyers A and
// B, the project configuration and the keying statistics. The main window
// and every mode work on them (session()); opening a set fills them, closing
// it empties them.
//
// save() writes what keying changed: the batch file, then the statistics
// session with the set's counts (nothing of the statistics without a session
// or once the set's folder is gone). A batch file that cannot be written
// is reported (and logged by its data manager); the statistics' own failures
// are logged; reviewer's passes that could not be kept beside the batch file
// fail nothing, and the data manager answers them apart
// (VUKDataManager::reviewVisitsSaveFailure()). Main thread only.
class VUKOpenSet {
public:
    VUKOpenSet();
    ~VUKOpenSet();
    VUKOpenSet(const VUKOpenSet &) = delete;
    VUKOpenSet &operator=(const VUKOpenSet &) = delete;

    VUKModeSession session() const;
    // False, and `error` naming the batch file and the reason, when the
    // batch file could not be written.
    bool save(VUKError *error = nullptr);

private:
    std::unique_ptr<VUKBatchInfo> m_batchInfo;
    std::unique_ptr<VUKDataManager> m_batchData;
    std::unique_ptr<VUKDataManager> m_batchDataA;
    std::unique_ptr<VUKDataManager> m_batchDataB;
    std::unique_ptr<VUKCConfigManager> m_configData;
    std::unique_ptr<VUKSStatisticsManager> m_statistics;
};
