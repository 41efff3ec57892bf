#pragma once

#include "VUKFRegExp.h"
#include "VUKFRegExpPerl.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// Compiled expressions kept by pattern and options, so that code matching the
// same pattern again and again (validation while the user types, the string
// additions) compiles it once. Both kinds of expression may be used by several
// threads at once, so one compiled object is handed to every caller. A pattern
// that does not compile is remembered as none. The cache holds at most
// `capacity` expressions of each kind and starts afresh when full. Each thread
// also keeps the expression it asked for last, so asking for the same one
// again and again takes no lock.
class VUKFRegExpCache {
public:
    static VUKFRegExpCache &sharedCache();

    explicit VUKFRegExpCache(qsizetype capacity = 256);
    VUKFRegExpCache(const VUKFRegExpCache &) = delete;
    VUKFRegExpCache &operator=(const VUKFRegExpCache &) = delete;

    std::shared_ptr<const VUKFRegExp> posixExpression(const QString &pattern, int options = 0);
    std::shared_ptr<const VUKFRegExpPerl> perlExpression(const QString &pattern, std::uint32_t options = 0);

    qsizetype count() const;
    void clear();

private:
    template<typename Expression, typename Options>
    using Table = QHash<std::pair<QString, Options>, std::shared_ptr<const Expression>>;

    template<typename Expression, typename Options>
    std::shared_ptr<const Expression> lookUp(
        Table<Expression, Options> &table, const QString &pattern, Options options);
    template<typename Expression, typename Options>
    std::shared_ptr<const Expression> lookUpShared(
        Table<Expression, Options> &table, const QString &pattern, Options options);

    // Changes whenever what this cache holds is dropped, so that no thread
    // answers from its last look-up afterwards; unique across caches.
    std::atomic<std::uint64_t> m_generation;
    const qsizetype m_capacity;
    mutable std::mutex m_mutex;
    Table<VUKFRegExp, int> m_posix;
    Table<VUKFRegExpPerl, std::uint32_t> m_perl;
};
