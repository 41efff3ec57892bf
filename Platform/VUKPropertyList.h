#pragma once

#include "VUKError.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists (XML or binary form, told apart by their first bytes) to and
// from QVariant: dictionaries become QVariantMap, arrays QVariantList, strings
// QString, integers qint64, reals double, booleans bool, data QByteArray and
// dates QDateTime in UTC.
class VUKPropertyList {
public:
    enum class Format { Xml, Binary };

    static const QString ErrorDomain;
    enum ErrorCode { ReadFailed = 1, Malformed = 2, Unsupported = 3, WriteFailed = 4 };

    // Deeper nesting than this is refused rather than walked.
    static constexpr int MaximumDepth = 512;

    static std::optional<QVariant> fromData(const QByteArray &data, VUKError *error = nullptr);
    static std::optional<QVariant> fromFile(const QString &path, VUKError *error = nullptr);

    // Empty on a value that has no property-list form (an invalid QVariant, a
    // map inside a list of unsupported type, ...).
    static QByteArray toData(const QVariant &value, Format format, VUKError *error = nullptr);
};
