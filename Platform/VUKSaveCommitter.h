#pragma once

#include "VUKSafeSave.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Commits prepared saves (VUKSafeSave::prepare) on a thread of its own, each
// while its caller prepares the next: a download fetches the next page while
// the last one is forced to the disk and put in place. Each save is committed
// exactly as VUKSafeSave::write() would have; only the waiting moves. One save
// at a time: add() first waits for the save before to end, so the saves end
// in the order they came and no more than two of them are open at once.
//
//     VUKSaveCommitter committer;
//     for (page : pages)
//         if (auto save = VUKSafeSave::prepare(path, writer))
//             committer.add(std::move(save));
//     const int inPlace = committer.wait(); // every save has ended
//
// A caller that stops at the first failure (a full disk fails every later
// save too) asks failure() between its saves.
//
// The destructor waits as wait() does. Used from one thread.
class VUKSaveCommitter {
public:
    VUKSaveCommitter() = default;
    ~VUKSaveCommitter();
    VUKSaveCommitter(const VUKSaveCommitter &) = delete;
    VUKSaveCommitter &operator=(const VUKSaveCommitter &) = delete;

    void add(std::unique_ptr<VUKSafeSave::Pending> save);
    // Waits until every save added so far has ended; answers how many of
    // those added since the last wait() were committed, and `failure` the
    // first of them that failed (none when all were committed).
    int wait(VUKError *failure = nullptr);
    // The error of the first save since the last wait() that could not be
    // committed, among those that have ended; none so far.
    VUKError failure();

private:
    void run();
    bool isIdle() const { return !m_next && !m_committing; }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<VUKSafeSave::Pending> m_next; // added, not yet taken by the thread
    bool m_committing = false; // the thread holds a save
    bool m_stopping = false;
    int m_committed = 0; // since the last wait()
    VUKError m_failure; // the first since the last wait()
    std::thread m_thread;
};
