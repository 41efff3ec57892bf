#include "VUKFUtf8LocaleScope.h"

#include <initializer_list>

namespace {

// Made once and kept for the life of the process: threads switch to it
// with uselocale(), which does not copy it.
locale_t utf8Locale()
{
    static const locale_t locale = [] {
        for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (locale_t made = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))
                return made;
        }
        return static_cast<locale_t>(nullptr);
    }();
    return locale;
}

} // namespace

VUKFUtf8LocaleScope::VUKFUtf8LocaleScope()
{
    if (locale_t locale = utf8Locale())
        m_previous = uselocale(locale);
}

VUKFUtf8LocaleScope::~VUKFUtf8LocaleScope()
{
    if (m_previous)
        uselocale(m_previous);
}

bool VUKFUtf8LocaleScope::isAvailable()
{
    return utf8Locale() != nullptr;
}
