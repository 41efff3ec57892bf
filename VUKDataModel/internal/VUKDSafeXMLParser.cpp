/*
 * Sets up libxml2 parses that stop at a document type declaration and print no errors. guard
 * prepares a SAX handler before the parse, and succeeded judges the context afterwards.
 * QuietErrors covers the handlers kept outside a context and restores them when it ends, so nested
 * instances must end in reverse order.
 */
#include "VUKDSafeXMLParser.h"

#include <libxml/globals.h>

namespace {

void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *parser = static_cast<xmlParserCtxtPtr>(context);
    parser->wellFormed = 0;
    // Stopping also sets errNo to XML_ERR_USER_STOP, which succeeded checks besides wellFormed.
    xmlStopParser(parser);
}

void dropError(void *, xmlErrorPtr)
{
}

void dropMessage(void *, const char *, ...)
{
}

} // namespace

void VUKDSafeXMLParser::initialise()
{
    // A local static is initialised once, even when several threads arrive here together.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

void VUKDSafeXMLParser::guard(xmlSAXHandler &handler)
{
    // libxml2 calls serror only on a handler that carries this mark.
    handler.initialized = XML_SAX2_MAGIC;
    handler.internalSubset = refuseDocumentType;
    handler.externalSubset = nullptr;
    handler.entityDecl = nullptr;
    handler.serror = dropError;
    handler.warning = nullptr;
    handler.error = nullptr;
    handler.fatalError = nullptr;
}

bool VUKDSafeXMLParser::succeeded(const xmlParserCtxt &parser)
{
    return parser.wellFormed != 0 && parser.errNo != XML_ERR_USER_STOP;
}

VUKDSafeXMLParser::QuietErrors::QuietErrors()
    : m_genericHandler(xmlGenericError),
      m_genericContext(xmlGenericErrorContext),
      m_structuredHandler(xmlStructuredError),
      m_structuredContext(xmlStructuredErrorContext)
{
    xmlSetGenericErrorFunc(nullptr, dropMessage);
    xmlSetStructuredErrorFunc(nullptr, dropError);
}

VUKDSafeXMLParser::QuietErrors::~QuietErrors()
{
    xmlSetGenericErrorFunc(m_genericContext, m_genericHandler);
    xmlSetStructuredErrorFunc(m_structuredContext, m_structuredHandler);
}
