#include "VUKXSLTransform.h"

#include <QFile>
#include <QUrl>

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

struct DocumentDeleter {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
struct StylesheetDeleter {
    void operator()(xsltStylesheet *stylesheet) const { xsltFreeStylesheet(stylesheet); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct ContextDeleter {
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

Document readDocument(const QByteArray &bytes, const char *url)
{
    return Document(xmlReadMemory(bytes.constData(), int(bytes.size()), url, nullptr, ParseOptions));
}

} // namespace

std::optional<QByteArray> VUKXSLTransform::apply(const QString &stylesheetPath, const QByteArray &document)
{
    QFile file(stylesheetPath);
    if (stylesheetPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stylesheetBytes = file.readAll();
    const QByteArray stylesheetURL = QUrl::fromLocalFile(stylesheetPath).toEncoded();
    Document stylesheetDocument = readDocument(stylesheetBytes, stylesheetURL.constData());
    if (!stylesheetDocument)
        return std::nullopt;
    // The stylesheet takes over its document.
    std::unique_ptr<xsltStylesheet, StylesheetDeleter> stylesheet(xsltParseStylesheetDoc(stylesheetDocument.get()));
    if (!stylesheet)
        return std::nullopt;
    stylesheetDocument.release();

    const Document input = readDocument(document, nullptr);
    if (!input)
        return std::nullopt;

    std::unique_ptr<xsltSecurityPrefs, SecurityDeleter> security(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option :
        {XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY})
        xsltSetSecurityPrefs(security.get(), option, xsltSecurityForbid);
    std::unique_ptr<xsltTransformContext, ContextDeleter> context(
        xsltNewTransformContext(stylesheet.get(), input.get()));
    if (!context || xsltSetCtxtSecurityPrefs(security.get(), context.get()) != 0)
        return std::nullopt;
    xsltSetCtxtParseOptions(context.get(), ParseOptions);
    const Document result(
        xsltApplyStylesheetUser(stylesheet.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        return std::nullopt;

    // The page is UTF-8, whatever the stylesheet's output says.
    xmlFree(const_cast<xmlChar *>(stylesheet->encoding));
    stylesheet->encoding = xmlStrdup(reinterpret_cast<const xmlChar *>("UTF-8"));
    xmlChar *bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result.get(), stylesheet.get()) != 0)
        return std::nullopt;
    QByteArray page(reinterpret_cast<const char *>(bytes), length);
    xmlFree(bytes);
    return page;
}
