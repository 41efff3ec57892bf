#pragma once

#include "VUKBundle.h"

#include <QString>

// The text of `key` in the application's strings table ("Localizable"); the
// key itself when the table lacks it.
inline QString VUKArbitrationLocalized(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}
