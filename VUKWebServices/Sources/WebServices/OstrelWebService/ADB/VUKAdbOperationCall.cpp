/*
 * Takes a finished request payload through a stub's service client, either waiting for the reply
 * or handing over a callback. Both ways first fetch the stub's options and stop if there are none,
 * then keep an ActionScope alive across the client call, so that the action and SOAP version are
 * in place while the engine takes the request. The other functions pick the content out of a
 * completed callback or log failures met around the send.
 */
#include "VUKAdbOperationCall.h"

#include "VUKAdbLogText.h"
#include "VUKSoapCallback.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvelope.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapServiceClient.h"
#include "VUKSoapStub.h"

namespace {

// The options of one call: the fallback action while the call needs it, and
// SOAP 1.2 for good.
class ActionScope {
public:
    ActionScope(VUKSoapOptions &options, const char *fallbackAction) : m_options(options)
    {
        // An action already in the options wins over the fallback. m_fallbackSet then stays false,
        // and the destructor leaves that action alone.
        if (!options.soapAction()) {
            options.setSoapAction(std::string(fallbackAction));
            m_fallbackSet = true;
        }
        options.setSoapVersion(VUKSoapVersion::Soap12);
    }
    ~ActionScope()
    {
        // Without this clearing, the next operation on the same stub would find this action
        // already set and go out under it instead of its own fallback.
        if (m_fallbackSet) {
            m_options.setSoapAction(std::nullopt);
            m_options.setAction(std::nullopt);
        }
    }
    // A copy would clear the action a second time, possibly while a call still needs it.
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

private:
    VUKSoapOptions &m_options;
    bool m_fallbackSet = false;
};

// The stub's options, or null with error 2 logged.
VUKSoapOptions *optionsOf(VUKSoapStub *stub, VUKSoapEnvironment &env, VUKSoapSourceLocation where)
{
    VUKSoapOptions *options = stub ? stub->options() : nullptr;
    if (!options) {
        env.fail(VUKSoapErrorCode::InvalidNullParameter);
        env.log().error(VUKAdbLogText::kOptionsMissing, where);
    }
    return options;
}

} // namespace

VUKSoapElement *VUKAdbOperationCall::sendReceive(VUKSoapStub *stub, VUKSoapEnvironment &env, const char *fallbackAction,
    std::unique_ptr<VUKSoapNode> payload, VUKSoapSourceLocation where)
{
    VUKSoapOptions *options = optionsOf(stub, env, where);
    if (!options)
        return nullptr;
    const ActionScope scope(*options, fallbackAction);
    // The scope ends only after this call has returned, so the fallback action holds for the whole
    // exchange.
    return stub->serviceClient()->sendReceive(env, nullptr, std::move(payload));
}

// Payload and callback are owned here from the start: on a false return both are destroyed, so the
// caller must keep no raw pointer to them. True means handed over, not answered.
bool VUKAdbOperationCall::sendReceiveNonBlocking(VUKSoapStub *stub, VUKSoapEnvironment &env, const char *fallbackAction,
    std::unique_ptr<VUKSoapNode> payload, std::unique_ptr<VUKSoapCallback> callback, VUKSoapSourceLocation where)
{
    VUKSoapOptions *options = optionsOf(stub, env, where);
    if (!options)
        return false;
    // The engine copies the options as it takes the request, so the fallback
    // action can go as soon as the call returns.
    const ActionScope scope(*options, fallbackAction);
    stub->serviceClient()->sendReceiveNonBlocking(env, std::move(payload), std::move(callback));
    return true;
}

VUKSoapNode *VUKAdbOperationCall::replyContent(const VUKSoapCallback &callback)
{
    const VUKSoapEnvelope *envelope = callback.envelope();
    return envelope ? envelope->body().firstChild() : nullptr;
}

void VUKAdbOperationCall::logUnreadableResponse(
    VUKSoapEnvironment &env, std::string_view responseType, VUKSoapSourceLocation where)
{
    env.log().error(VUKAdbLogText::unreadableResponse(responseType), where);
}

void VUKAdbOperationCall::logNoCallbackMemory(VUKSoapEnvironment &env, VUKSoapSourceLocation where)
{
    env.log().error(VUKAdbLogText::kNoCallbackMemory, where);
}

void VUKAdbOperationCall::refuseMissingFunction(VUKSoapEnvironment &env, VUKSoapSourceLocation where)
{
    env.fail(VUKSoapErrorCode::InvalidNullParameter);
    env.log().error(VUKAdbLogText::kCallbackFunctionMissing, where);
}
