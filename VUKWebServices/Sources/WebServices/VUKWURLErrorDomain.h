#pragma once

#include "VUKError.h"
#include "VUKWURLError.h"

#include <QString>

// The errors of the platform's URL domain ("NSURLErrorDomain") that the JSON
// calls hand out: a transfer's own failure as the session reported it, with
// a fixed English description, and BadServerResponse (-1011), without user
// information, for a reply that cannot be read as the call demands.
inline const QString kVUKWURLErrorDomain = QString::fromLatin1(VUKWURLError::kDomain);

inline VUKError VUKWURLErrorWithURLError(const VUKWURLError &error)
{
    const std::string_view description = error.description();
    return VUKError(kVUKWURLErrorDomain, error.code(),
        {{VUKError::LocalizedDescriptionKey,
            QString::fromLatin1(description.data(), static_cast<qsizetype>(description.size()))}});
}

inline VUKError VUKWBadServerResponseError()
{
    return VUKError(kVUKWURLErrorDomain, VUKWURLError::BadServerResponse);
}
