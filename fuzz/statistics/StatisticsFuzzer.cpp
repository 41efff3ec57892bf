// The statistics-file reader over arbitrary bytes. Beyond not crashing or
// hanging (many attributes, deep nesting, entities): what it reads writes out
// as a file that reads back to the same text, so a file it accepted can
// always be saved again.
#include "VUKSStatistics.h"
#include "VUKSStatisticsXmlReader.h"
#include "VUKSStatisticsXmlWriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto statistics = VUKSStatisticsXmlReader::statistics(bytes);
    if (!statistics)
        return 0;
    const QByteArray written = VUKSStatisticsXmlWriter::document(*statistics);
    const auto again = VUKSStatisticsXmlReader::statistics(written);
    if (!again || VUKSStatisticsXmlWriter::document(*again) != written)
        __builtin_trap();
    return 0;
}
