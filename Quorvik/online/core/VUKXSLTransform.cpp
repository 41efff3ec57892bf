#include "VUKXSLTransform.h"

#include "VUKSafeXmlParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <mutex>

namespace {

struct StylesheetDeleter {
    void operator()(xsltStylesheet *stylesheet) const { xsltFreeStylesheet(stylesheet); }
};
struct SecurityDeleter {
    void operator()(xsltSecurityPrefs *prefs) const { xsltFreeSecurityPrefs(prefs); }
};
struct ContextDeleter {
    void operator()(xsltTransformContext *context) const { xsltFreeTransformContext(context); }
};
using Document = VUKXmlDocument;
using SecurityPrefs = std::unique_ptr<xsltSecurityPrefs, SecurityDeleter>;

constexpr int ParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

Document readDocument(const QByteArray &bytes, const char *url)
{
    return Document(xmlReadMemory(bytes.constData(), int(bytes.size()), url, nullptr, ParseOptions));
}

// Network access and writing forbidden.
SecurityPrefs restrictedPrefs()
{
    SecurityPrefs security(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option :
        {XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY})
        xsltSetSecurityPrefs(security.get(), option, xsltSecurityForbid);
    return security;
}

// The folder of the stylesheet this thread is applying: the only place from
// which it may load further stylesheets (xsl:include, xsl:import) or
// documents (document()). Empty outside apply().
thread_local QString allowedFolder;

xsltDocLoaderFunc originalLoader = nullptr;

// Whether `uri` names a file inside the allowed folder (after resolving links).
bool isAllowedFile(const xmlChar *uri)
{
    if (allowedFolder.isEmpty() || !uri)
        return false;
    const QUrl url = QUrl::fromEncoded(QByteArray(reinterpret_cast<const char *>(uri)));
    QString path;
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (url.scheme().isEmpty() && QDir::isAbsolutePath(url.path()))
        path = url.path();
    else
        return false;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical.startsWith(allowedFolder + QLatin1Char('/'));
}

// Every stylesheet or document libxslt loads (also while it parses the
// stylesheet, before any transformation context exists) comes through here:
// anything but a file of the stylesheet's own folder is refused, and what is
// loaded is parsed without network, entity substitution or DTD loading.
xmlDocPtr boundedLoader(const xmlChar *uri, xmlDictPtr dict, int options, void *context, xsltLoadType type)
{
    if (!isAllowedFile(uri))
        return nullptr;
    const int safeOptions
        = (options & ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID)) | ParseOptions;
    return originalLoader(uri, dict, safeOptions, context, type);
}

// Once per process: libxslt's loader and default security preferences are
// global; this class is their only user.
void restrictLibxslt()
{
    static std::once_flag once;
    std::call_once(once, [] {
        originalLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(&boundedLoader);
        // Kept for the life of the process: libxslt holds on to it.
        xsltSetDefaultSecurityPrefs(restrictedPrefs().release());
    });
}

// Sets the allowed folder for the life of one apply().
class AllowedFolder {
public:
    explicit AllowedFolder(const QString &folder) { allowedFolder = folder; }
    ~AllowedFolder() { allowedFolder.clear(); }
    AllowedFolder(const AllowedFolder &) = delete;
    AllowedFolder &operator=(const AllowedFolder &) = delete;
};

} // namespace

std::optional<QByteArray> VUKXSLTransform::apply(const QString &stylesheetPath, const QByteArray &document)
{
    QFile file(stylesheetPath);
    if (stylesheetPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    restrictLibxslt();
    const AllowedFolder allowed(QFileInfo(QFileInfo(stylesheetPath).canonicalFilePath()).path());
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

    const SecurityPrefs security = restrictedPrefs();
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
