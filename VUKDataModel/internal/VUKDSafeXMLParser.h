#pragma once

#include <libxml/parser.h>

// The one way this library parses XML from outside: no network, no document
// type declaration (so no external or recursive entities and no DTD loading),
// no entity substitution, libxml2's default size and depth limits, and no
// error text printed on the console.
class VUKDSafeXMLParser {
public:
    static constexpr int Options = XML_PARSE_NONET;

    // Initialises libxml2 once per process.
    static void initialise();

    // Makes `handler` refuse a document type declaration and drop error
    // messages. Its callbacks must receive the parser context as their user
    // data (a null user data when the context is made).
    static void guard(xmlSAXHandler &handler);

    // Whether the parse ended with a well-formed document.
    static bool succeeded(const xmlParserCtxt &parser);

    // Keeps the messages libxml2 reports outside a parser context (encoding
    // and I/O errors) off the console on this thread while it lives.
    class QuietErrors {
    public:
        QuietErrors();
        ~QuietErrors();
        QuietErrors(const QuietErrors &) = delete;
        QuietErrors &operator=(const QuietErrors &) = delete;

    private:
        xmlGenericErrorFunc m_genericHandler;
        void *m_genericContext;
        xmlStructuredErrorFunc m_structuredHandler;
        void *m_structuredContext;
    };
};
