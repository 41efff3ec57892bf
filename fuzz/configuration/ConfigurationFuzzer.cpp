// A configuration file read with the real configuration schema, from
// arbitrary bytes. Beyond not crashing: a refused file leaves the context
// empty, a file of another kind is refused, and what is accepted writes out
// and reads back, so that a file the reader took can always be saved again.
#include "VUKCDataContext.h"
#include "VUKDDataManager.h"
#include "VUKDDocumentReader.h"
#include "VUKDDocumentWriter.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

VUKCDataContext &context()
{
    static const std::unique_ptr<VUKCDataContext> made = VUKCDataContext::initConfigurationContext();
    if (!made)
        std::abort(); // the schema is not where the build put it
    return *made;
}

quint64 recordCount(const VUKCDataContext &context)
{
    quint64 count = 0;
    for (const QString &table : context.schema()->tables().keys())
        count += context.managerForTable(table)->allObjectsCount();
    return count;
}

bool read(VUKCDataContext &context, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return VUKDDocumentReader(context, context.schema()->contextName()).read(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    VUKCDataContext &configuration = context();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!read(configuration, bytes)) {
        if (recordCount(configuration) != 0)
            std::abort(); // a refused file must leave the context untouched
        return 0;
    }
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    if (!VUKDDocumentWriter(configuration).write(output))
        std::abort(); // accepted, but cannot be saved
    configuration.cleanup();
    if (!read(configuration, written))
        std::abort();
    configuration.cleanup();
    return 0;
}
