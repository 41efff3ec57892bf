#pragma once

#include <functional>
#include <memory>

class VUKSoapEnvelope;
class VUKSoapEnvironment;

// The callback object of a non-blocking exchange. The engine calls exactly
// one of its two handlers, once, on the thread that finished the exchange:
// the completion handler when a reply arrived (a fault included; the envelope
// is null for a reply without one, such as a 202), or the error handler with
// the engine's error number when the exchange failed. Each handler's result
// is the status handed back to the engine. `data` is the caller's, passed
// through untouched.
class VUKSoapCallback {
public:
    using CompletionHandler = std::function<int(VUKSoapCallback &callback, VUKSoapEnvironment &env)>;
    using ErrorHandler = std::function<int(VUKSoapCallback &callback, VUKSoapEnvironment &env, int errorNumber)>;

    VUKSoapCallback();
    ~VUKSoapCallback();
    VUKSoapCallback(const VUKSoapCallback &) = delete;
    VUKSoapCallback &operator=(const VUKSoapCallback &) = delete;

    void setOnComplete(CompletionHandler handler) { m_onComplete = std::move(handler); }
    void setOnError(ErrorHandler handler) { m_onError = std::move(handler); }
    void setData(void *data) { m_data = data; }
    void *data() const { return m_data; }

    // The reply's envelope while the completion handler runs.
    VUKSoapEnvelope *envelope() const { return m_envelope.get(); }

    // Called by the engine: run the matching handler (status 1 without one).
    int complete(VUKSoapEnvironment &env, std::unique_ptr<VUKSoapEnvelope> envelope);
    int fail(VUKSoapEnvironment &env, int errorNumber);

private:
    CompletionHandler m_onComplete;
    ErrorHandler m_onError;
    void *m_data = nullptr;
    std::unique_ptr<VUKSoapEnvelope> m_envelope;
};
