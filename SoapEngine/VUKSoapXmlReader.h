#pragma once

#include "VUKSoapTextDiversion.h"
#include "VUKSoapXmlReaderLimits.h"

#include <memory>
#include <string>
#include <string_view>

class VUKSoapElement;

// Reads an XML document from outside (a SOAP reply, a policy file) into the
// engine's object model. Safe by construction: no DOCTYPE is accepted (so no
// entity can be declared or expanded), no external resource is loaded, no
// network is touched, and size, depth, node count, the attributes of one
// element and the namespace declarations in force are bounded. Text
// nodes larger than libxml2's default 10 MB limit are read, within the size
// bound. Comments and processing instructions are dropped; CDATA sections and
// adjacent character data become one text node.
//
// A document may be read whole (`read`) or piece by piece as it arrives
// (`feed`, then `finish`), with the same checks. The text of one element
// (a file carried as base64) may be diverted to a sink while it is read,
// so that it is never held: that element is left out of the tree.
class VUKSoapXmlReader {
public:
    enum class Failure {
        None,
        TooLarge,
        NotWellFormed,
        DoctypeRefused,
        TooDeep,
        TooManyNodes,
        TooManyAttributes,
        TooManyNamespaces,
        OutOfMemory,
        TextRefused, // the sink of the diverted text refused it
    };

    explicit VUKSoapXmlReader(VUKSoapXmlReaderLimits limits = {});
    ~VUKSoapXmlReader();
    VUKSoapXmlReader(const VUKSoapXmlReader &) = delete;
    VUKSoapXmlReader &operator=(const VUKSoapXmlReader &) = delete;

    // The document's root element, or null with `failure()` and
    // `errorMessage()` telling why.
    std::unique_ptr<VUKSoapElement> read(std::string_view document);

    // Diverts the text of one element of the next document read; the
    // diversion must outlive the reading.
    void divertText(VUKSoapTextDiversion *diversion) { m_diversion = diversion; }
    // The next bytes of a document read piece by piece; false once it is
    // refused (see `failure()`), after which further bytes are ignored.
    bool feed(std::string_view bytes);
    // The end of the document read piece by piece: its root element, or null
    // with `failure()` and `errorMessage()` telling why.
    std::unique_ptr<VUKSoapElement> finish();

    Failure failure() const { return m_failure; }
    // A one-line English description of the failure, with its line number
    // when the parser gave one.
    const std::string &errorMessage() const { return m_errorMessage; }

private:
    struct Session;

    void recordFailure(Session &session);
    void failWith(Failure failure, std::string message);

    VUKSoapXmlReaderLimits m_limits;
    VUKSoapTextDiversion *m_diversion = nullptr;
    std::unique_ptr<Session> m_session;
    Failure m_failure = Failure::None;
    std::string m_errorMessage;
};
