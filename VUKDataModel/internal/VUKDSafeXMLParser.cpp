#include "VUKDSafeXMLParser.h"

namespace {

void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *parser = static_cast<xmlParserCtxtPtr>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

void dropError(void *, xmlErrorPtr)
{
}

} // namespace

void VUKDSafeXMLParser::initialise()
{
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

void VUKDSafeXMLParser::guard(xmlSAXHandler &handler)
{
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
