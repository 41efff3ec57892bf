/*
 * Answers compiled expressions in two steps: lookUp() first tries the calling thread's own record
 * without a lock, then lookUpShared() searches the table under the mutex and compiles on a miss. A
 * record counts only while its generation equals the cache's. Answers are shared pointers, so an
 * expression dropped from the table lives on while a caller or a thread's record holds it.
 */
#include "VUKFRegExpCache.h"

VUKFRegExpCache &VUKFRegExpCache::sharedCache()
{
    static VUKFRegExpCache cache;
    return cache;
}

namespace {

std::uint64_t nextGeneration()
{
    // The first number given out is 1, so a thread's fresh record, with generation 0, matches no
    // cache.
    static std::atomic<std::uint64_t> generation{0};
    return ++generation;
}

// The last look-up of one kind made by the calling thread.
template<typename Expression, typename Options> struct RecentLookUp {
    std::uint64_t generation = 0;
    QString pattern;
    Options options{};
    std::shared_ptr<const Expression> expression;
};

// One record per thread and kind, shared by all caches; the unique generation keeps one cache from
// answering with another's expression.
template<typename Expression, typename Options> RecentLookUp<Expression, Options> &recentLookUp()
{
    // The library is linked when the program starts, never loaded later.
    thread_local RecentLookUp<Expression, Options> recent [[gnu::tls_model("initial-exec")]];
    return recent;
}

} // namespace

VUKFRegExpCache::VUKFRegExpCache(qsizetype capacity)
    : m_generation(nextGeneration()), m_capacity(std::max<qsizetype>(capacity, 1))
{
}

template<typename Expression, typename Options>
std::shared_ptr<const Expression> VUKFRegExpCache::lookUp(
    Table<Expression, Options> &table, const QString &pattern, Options options)
{
    RecentLookUp<Expression, Options> &recent = recentLookUp<Expression, Options>();
    // Read before the look-up: if entries are dropped meanwhile, the record is stored with the old
    // number and is not used again.
    const std::uint64_t generation = m_generation.load();
    // Two strings sharing the same data are equal by size and pointer, which spares comparing
    // their characters.
    if (recent.generation == generation && recent.options == options && recent.pattern.size() == pattern.size()
        && (recent.pattern.constData() == pattern.constData() || recent.pattern == pattern))
        return recent.expression;
    std::shared_ptr<const Expression> found = lookUpShared(table, pattern, options);
    recent = {generation, pattern, options, found};
    return found;
}

template<typename Expression, typename Options>
std::shared_ptr<const Expression> VUKFRegExpCache::lookUpShared(
    Table<Expression, Options> &table, const QString &pattern, Options options)
{
    const std::pair<QString, Options> key(pattern, options);
    {
        std::lock_guard lock(m_mutex);
        const auto found = table.constFind(key);
        if (found != table.cend())
            return found.value();
    }
    // Compile outside the lock: another thread compiling the same pattern at the
    // same time only wastes its work, the first one stored is kept.
    std::shared_ptr<const Expression> compiled = Expression::regExpWithPattern(pattern, options);
    std::lock_guard lock(m_mutex);
    // A full table is emptied whole before the new entry goes in: with capacity 256, the 257th
    // pattern leaves a table of one.
    if (table.size() >= m_capacity) {
        table.clear();
        m_generation = nextGeneration();
    }
    auto stored = table.find(key);
    if (stored == table.end())
        stored = table.insert(key, std::move(compiled));
    return stored.value();
}

std::shared_ptr<const VUKFRegExp> VUKFRegExpCache::posixExpression(const QString &pattern, int options)
{
    return lookUp(m_posix, pattern, options);
}

std::shared_ptr<const VUKFRegExpPerl> VUKFRegExpCache::perlExpression(const QString &pattern, std::uint32_t options)
{
    return lookUp(m_perl, pattern, options);
}

qsizetype VUKFRegExpCache::count() const
{
    std::lock_guard lock(m_mutex);
    // Patterns remembered as not compiling count too.
    return m_posix.size() + m_perl.size();
}

void VUKFRegExpCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_posix.clear();
    m_perl.clear();
    m_generation = nextGeneration();
}
