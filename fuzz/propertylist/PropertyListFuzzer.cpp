// The property-list reader over arbitrary bytes. Beyond not crashing (libplist
// aborts or recurses deeply on some lists, which the reader must refuse
// first): what it accepts has a property-list form in both formats, and the
// binary form reads back equal.
#include "VUKPropertyList.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Whether `value` holds a real that is not a number, which equals nothing.
bool holdsNaN(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double: return std::isnan(value.toDouble());
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList()) {
            if (holdsNaN(item))
                return true;
        }
        return false;
    case QMetaType::QVariantMap:
        for (const QVariant &item : value.toMap()) {
            if (holdsNaN(item))
                return true;
        }
        return false;
    default: return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QVariant> value = VUKPropertyList::fromData(bytes);
    if (!value)
        return 0;
    const QByteArray xml = VUKPropertyList::toData(*value, VUKPropertyList::Format::Xml);
    const QByteArray binary = VUKPropertyList::toData(*value, VUKPropertyList::Format::Binary);
    if (xml.isEmpty() || binary.isEmpty())
        __builtin_trap(); // read, but cannot be written
    if (!VUKPropertyList::fromData(xml))
        __builtin_trap();
    const std::optional<QVariant> again = VUKPropertyList::fromData(binary);
    if (!again || (!holdsNaN(*value) && *again != *value))
        __builtin_trap();
    return 0;
}
