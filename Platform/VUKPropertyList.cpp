#include "VUKPropertyList.h"

#include <QDateTime>
#include <QFile>

#include <plist/plist.h>

#include <limits>
#include <memory>

const QString VUKPropertyList::ErrorDomain = QStringLiteral("VUKPropertyListErrorDomain");

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

struct MallocDeleter {
    void operator()(char *p) const { free(p); }
};
using CString = std::unique_ptr<char, MallocDeleter>;

VUKError makeError(int code, const QString &description)
{
    return VUKError::withDescription(VUKPropertyList::ErrorDomain, code, description);
}

std::optional<QVariant> toVariant(plist_t node, int depth)
{
    if (depth > VUKPropertyList::MaximumDepth)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Negative integers are stored as their 64-bit two's complement.
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char *raw = nullptr;
        plist_get_string_val(node, &raw);
        CString text(raw);
        return QVariant(QString::fromUtf8(raw ? raw : ""));
    }
    case PLIST_KEY: {
        char *raw = nullptr;
        plist_get_key_val(node, &raw);
        CString text(raw);
        return QVariant(QString::fromUtf8(raw ? raw : ""));
    }
    case PLIST_DATA: {
        char *raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        CString bytes(raw);
        if (length > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return QVariant(QByteArray(raw ? raw : "", static_cast<qsizetype>(raw ? length : 0)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        const qint64 ms = (static_cast<qint64>(seconds) + kReferenceDateOffset) * 1000 + microseconds / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        list.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = toVariant(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char *rawKey = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &rawKey, &value);
            CString key(rawKey);
            if (!value)
                break;
            auto item = toVariant(value, depth + 1);
            if (!item) {
                free(it);
                return std::nullopt;
            }
            map.insert(QString::fromUtf8(rawKey ? rawKey : ""), std::move(*item));
        }
        free(it);
        return QVariant(map);
    }
    default: return std::nullopt;
    }
}

plist_t fromVariant(const QVariant &value, int depth)
{
    if (depth > VUKPropertyList::MaximumDepth)
        return nullptr;
    switch (value.typeId()) {
    case QMetaType::Bool: return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short: return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort: return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: return plist_new_real(value.toDouble());
    case QMetaType::QString: return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kReferenceDateOffset * 1000;
        qint64 seconds = ms / 1000;
        qint64 rest = ms % 1000;
        if (rest < 0) {
            rest += 1000;
            --seconds;
        }
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return nullptr;
        return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(rest * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        PlistPtr array(plist_new_array());
        for (const QVariant &item : value.toList()) {
            plist_t node = fromVariant(item, depth + 1);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t node = fromVariant(it.value(), depth + 1);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), node);
        }
        return dict.release();
    }
    default: return nullptr;
    }
}

} // namespace

std::optional<QVariant> VUKPropertyList::fromData(const QByteArray &data, VUKError *error)
{
    if (data.isEmpty() || data.size() > std::numeric_limits<int32_t>::max()) {
        VUKSetError(error, makeError(Malformed, QStringLiteral("The property list is empty or too large.")));
        return std::nullopt;
    }
    plist_t raw = nullptr;
    const auto length = static_cast<uint32_t>(data.size());
    if (plist_is_binary(data.constData(), length))
        plist_from_bin(data.constData(), length, &raw);
    else
        plist_from_xml(data.constData(), length, &raw);
    PlistPtr root(raw);
    if (!root) {
        VUKSetError(error, makeError(Malformed, QStringLiteral("The property list cannot be parsed.")));
        return std::nullopt;
    }
    auto value = toVariant(root.get(), 0);
    if (!value)
        VUKSetError(error, makeError(Unsupported, QStringLiteral("The property list holds an unsupported value.")));
    return value;
}

std::optional<QVariant> VUKPropertyList::fromFile(const QString &path, VUKError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        VUKError failure
            = makeError(ReadFailed, QStringLiteral("The property list \u201c%1\u201d cannot be read.").arg(path));
        failure.setUserInfoValue(VUKError::FilePathKey, path);
        VUKSetError(error, failure);
        return std::nullopt;
    }
    return fromData(file.readAll(), error);
}

QByteArray VUKPropertyList::toData(const QVariant &value, Format format, VUKError *error)
{
    PlistPtr root(fromVariant(value, 0));
    if (!root) {
        VUKSetError(error, makeError(WriteFailed, QStringLiteral("The value has no property-list form.")));
        return {};
    }
    char *raw = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &raw, &length);
    else
        plist_to_bin(root.get(), &raw, &length);
    CString bytes(raw);
    if (!raw) {
        VUKSetError(error, makeError(WriteFailed, QStringLiteral("The property list cannot be written.")));
        return {};
    }
    return QByteArray(raw, static_cast<qsizetype>(length));
}
