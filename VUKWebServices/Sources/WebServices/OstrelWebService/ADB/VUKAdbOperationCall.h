#pragma once

#include "VUKSoapSourceLocation.h"

#include <memory>
#include <string_view>

class VUKSoapCallback;
class VUKSoapElement;
class VUKSoapEnvironment;
class VUKSoapNode;
class VUKSoapStub;

// The steps every operation of a stub takes between writing its request and
// reading its response, whatever its message types: the stub's options get
// the operation's fallback SOAP action when they hold none (cleared again,
// with the addressing action, once the engine has taken the request) and
// SOAP 1.2 (kept); then the request goes out. A stub without options sends
// nothing: error 2, "options is null in stub" logged at `where`.
class VUKAdbOperationCall {
public:
    // Sends and waits: the first element of the reply's body, or null (no
    // options, no payload, a fault, a failed exchange, an empty reply) with
    // the engine's error left in `env`.
    static VUKSoapElement *sendReceive(VUKSoapStub *stub, VUKSoapEnvironment &env, const char *fallbackAction,
        std::unique_ptr<VUKSoapNode> payload, VUKSoapSourceLocation where);
    // Hands the request to the engine without waiting; the engine then calls
    // one of the callback's handlers. False when nothing was handed over
    // because the stub has no options.
    static bool sendReceiveNonBlocking(VUKSoapStub *stub, VUKSoapEnvironment &env, const char *fallbackAction,
        std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback, VUKSoapSourceLocation where);

    // The first node in the body of the reply a completed non-blocking call
    // holds; null when there is no envelope or the body is empty.
    static VUKSoapNode *replyContent(const VUKSoapCallback &callback);

    static void logUnreadableResponse(
        VUKSoapEnvironment &env, std::string_view responseType, VUKSoapSourceLocation where);
    static void logNoCallbackMemory(VUKSoapEnvironment &env, VUKSoapSourceLocation where);
    // A non-blocking start without the caller's completion or error function:
    // error 2, logged at `where`; nothing is written or sent.
    static void refuseMissingFunction(VUKSoapEnvironment &env, VUKSoapSourceLocation where);
};
