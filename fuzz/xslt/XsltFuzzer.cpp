// The statistics and news stylesheets applied to an arbitrary document.
// Beyond not crashing or hanging (entities, deep nesting, huge numbers): a
// page made is valid UTF-8 whatever the document held, and the same document
// always makes the same page.
#include "VUKXSLTransform.h"

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *stylesheet : {"/Stats.xslt", "/News.xslt"}) {
        const QString path = QStringLiteral(VUK_RESOURCE_DIR) + QLatin1String(stylesheet);
        const std::optional<QByteArray> page = VUKXSLTransform::apply(path, document);
        if (!page)
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(*page);
        if (utf8.hasError() || VUKXSLTransform::apply(path, document) != page)
            __builtin_trap();
    }
    return 0;
}
