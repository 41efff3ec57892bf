#pragma once

#include <QString>

#include <cstdint>

// The two errors of the platform's general domain ("NSCocoaErrorDomain")
// that the library hands out besides its own, under the numbers callers
// already compare.
inline const QString kVUKWCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");
// A call cancelled before its request was sent.
inline constexpr std::int64_t VUKWCocoaErrorUserCancelled = 3072;
// A call that this object cannot make at all.
inline constexpr std::int64_t VUKWCocoaErrorFeatureUnsupported = 3328;
