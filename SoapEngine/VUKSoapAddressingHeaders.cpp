/*
 * Builds the addressing blocks as separate elements, in the order they are appended. One helper
 * names a block and binds its prefix, and a second fills in its text. Missing options do not stop
 * the build: To and Action are then left out, while ReplyTo and MessageID are added regardless.
 */
#include "VUKSoapAddressingHeaders.h"

#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapMessageId.h"
#include "VUKSoapNamespaces.h"
#include "VUKSoapOptions.h"

namespace {

constexpr const char *kPrefix = "wsa";

std::unique_ptr<VUKSoapElement> addressingElement(const char *localName)
{
    auto element = std::make_unique<VUKSoapElement>(
        VUKSoapQName(std::string(VUKSoapNamespaces::kAddressing), localName, kPrefix));
    // Binding the prefix on the block itself keeps its name resolvable without a declaration on
    // the envelope.
    element->declareNamespace(kPrefix, std::string(VUKSoapNamespaces::kAddressing));
    return element;
}

std::unique_ptr<VUKSoapElement> textBlock(const char *localName, std::string text)
{
    auto element = addressingElement(localName);
    element->appendText(text);
    return element;
}

} // namespace

namespace VUKSoapAddressingHeaders {

std::vector<std::unique_ptr<VUKSoapElement>> build(const VUKSoapOptions &options, VUKSoapEnvironment &env)
{
    if (const VUKSoapProperty *version = options.property(VUKSoapOptions::kAddressingVersionProperty)) {
        // A property that holds something other than a string gives null here and warns just like
        // a wrong version.
        const std::string *text = std::get_if<std::string>(version);
        if (!text || *text != VUKSoapNamespaces::kAddressing)
            env.log().warning("Only WS-Addressing 2004/08 is supported; its headers are sent");
    }

    std::vector<std::unique_ptr<VUKSoapElement>> blocks;
    if (options.to())
        blocks.push_back(textBlock("To", options.to()->address()));
    if (const std::optional<std::string> &action = options.action() ? options.action() : options.soapAction())
        blocks.push_back(textBlock("Action", *action));
    else
        env.log().warning("The request has no action for its wsa:Action header");

    auto replyTo = addressingElement("ReplyTo");
    // Address sits inside ReplyTo, so it relies on the prefix declared there.
    replyTo->appendElement(VUKSoapQName(std::string(VUKSoapNamespaces::kAddressing), "Address", kPrefix))
        ->appendText(
            options.replyTo() ? options.replyTo()->address() : std::string(VUKSoapNamespaces::kAddressingAnonymous));
    blocks.push_back(std::move(replyTo));
    blocks.push_back(textBlock("MessageID", VUKSoapMessageId::generate()));
    return blocks;
}

} // namespace VUKSoapAddressingHeaders
