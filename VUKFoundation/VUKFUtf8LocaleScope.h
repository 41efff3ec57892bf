#pragma once

#include <locale.h>

// Makes the calling thread use a UTF-8 C locale while it lives (internal to the
// library). The C library's regcomp/regexec read multibyte characters, case and
// ranges through the thread's locale; the subjects and patterns are always
// UTF-8, so they are compiled and matched under "C.UTF-8" whatever locale the
// process runs in (a "C" or Latin-1 process would otherwise treat every byte as
// a character, and a national locale could order ranges differently). When no
// UTF-8 locale exists on the system, the thread's locale is left as it is.
class VUKFUtf8LocaleScope {
public:
    VUKFUtf8LocaleScope();
    ~VUKFUtf8LocaleScope();
    VUKFUtf8LocaleScope(const VUKFUtf8LocaleScope &) = delete;
    VUKFUtf8LocaleScope &operator=(const VUKFUtf8LocaleScope &) = delete;

    // Whether a UTF-8 locale could be made (then every scope switches to it).
    static bool isAvailable();

private:
    locale_t m_previous = nullptr;
};
