// Feeds arbitrary bytes to the object-store reader and the element walker.
// Beyond not crashing: a refused document leaves the context empty, and what
// the writer makes of an accepted one reads back.
#include "VUKDDataManager.h"
#include "VUKDDocumentReader.h"
#include "VUKDDocumentWriter.h"
#include "VUKDXMLDocument.h"
#include "support/VUKDLibrarySchema.h"
#include "support/VUKDSchemaFile.h"
#include "support/VUKDTestContext.h"
#include "support/VUKDTestRecord.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

std::shared_ptr<VUKDSchema> librarySchema()
{
    static const std::shared_ptr<VUKDSchema> schema = [] {
        VUKDTestRecord::registerTables(VUKDLibrarySchema::recordTables());
        const QTemporaryDir folder;
        return VUKDSchemaFile::load(VUKDLibrarySchema::schema(), folder.path());
    }();
    return schema;
}

quint64 recordCount(const VUKDDataContext &context)
{
    quint64 count = 0;
    for (const QString &table : VUKDLibrarySchema::recordTables())
        count += context.managerForTable(table)->allObjectsCount();
    return count;
}

bool read(VUKDDataContext &context, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return VUKDDocumentReader(context).read(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto document = VUKDXMLDocument::fromData(bytes)) {
        for (VUKDXMLElement element = document->rootElement(); !element.isNull(); element = element.nextTreeElement())
            element.attribute(QStringLiteral("status"));
    }

    VUKDTestContext context(librarySchema(), VUKDLibrarySchema::rootTables());
    if (!read(context, bytes)) {
        if (recordCount(context) != 0)
            std::abort(); // a refused document must leave the context untouched
        return 0;
    }
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    if (!VUKDDocumentWriter(context).write(output))
        std::abort();

    // (The copy need not hold the same records: which children a record
    // nests depends on the keys the document gave, which may match many.)
    VUKDTestContext copy(librarySchema(), VUKDLibrarySchema::rootTables());
    if (!read(copy, written))
        std::abort();
    context.cleanup();
    return 0;
}
