#include "VUKFRegExpCache.h"

VUKFRegExpCache &VUKFRegExpCache::sharedCache()
{
    static VUKFRegExpCache cache;
    return cache;
}

VUKFRegExpCache::VUKFRegExpCache(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1))
{
}

template<typename Expression, typename Options>
std::shared_ptr<const Expression> VUKFRegExpCache::lookUp(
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
    if (table.size() >= m_capacity)
        table.clear();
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
    return m_posix.size() + m_perl.size();
}

void VUKFRegExpCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_posix.clear();
    m_perl.clear();
}
