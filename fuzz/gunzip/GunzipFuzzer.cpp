#include "VUKUnarchiver.h"

#include <cstddef>
#include <cstdint>

// Inflates arbitrary bytes under a small cap: a result must be within it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::int64_t cap = 4 * 1024 * 1024;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto result = VUKUnarchiver::inflatedData(bytes, cap);
    if (result && result->size() > cap)
        __builtin_trap();
    return 0;
}
