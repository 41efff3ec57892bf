/*
 * Runs the handler that matches an exchange's outcome, answering 1 when none is set; complete()
 * stores the envelope first so its handler can reach it.
 */
#include "VUKSoapCallback.h"

#include "VUKSoapEnvelope.h"

VUKSoapCallback::VUKSoapCallback() = default;
VUKSoapCallback::~VUKSoapCallback() = default;

int VUKSoapCallback::complete(VUKSoapEnvironment &env, std::unique_ptr<VUKSoapEnvelope> envelope)
{
    m_envelope = std::move(envelope);
    return m_onComplete ? m_onComplete(*this, env) : static_cast<int>(1);
}

int VUKSoapCallback::fail(VUKSoapEnvironment &env, int errorNumber)
{
    return m_onError ? m_onError(*this, env, errorNumber) : static_cast<int>(1);
}
