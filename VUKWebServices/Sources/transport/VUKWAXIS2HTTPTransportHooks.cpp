/*
 * Connects the engine's function table to the shared transport session and turns exceptions into
 * an error number and a failure value. Both hooks reach the same session, so the second can answer
 * with the response that the first obtained for the same client.
 */
#include "VUKWAXIS2HTTPTransportHooks.h"

#include "VUKSoapEnvironment.h"
#include "VUKWAXIS2HTTPTransportSession.h"

#include <exception>
#include <new>

// The engine calls through plain function pointers: nothing may leave a hook
// as an exception.
extern "C" {

int vuk_objc_axis2_http_client_send(
    VUKSoapHttpClient &client, VUKSoapEnvironment &env, const VUKSoapHttpRequest &request, const char *sslPassphrase)
{
    try {
        return VUKWAXIS2HTTPTransportSession::sharedSession().sendRequest(request, sslPassphrase, client, env);
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, its base class, whose handler would otherwise report a
        // memory shortage as TransportFailed.
        env.fail(VUKSoapErrorCode::NoMemory);
        return 0;
    } catch (const std::exception &) {
        env.fail(VUKSoapErrorCode::TransportFailed);
        return 0;
    }
}

int vuk_objc_axis2_http_client_receive_header(VUKSoapHttpClient &client, VUKSoapEnvironment &env)
{
    try {
        return VUKWAXIS2HTTPTransportSession::sharedSession().receiveResponse(client, env);
    } catch (const std::bad_alloc &) {
        env.fail(VUKSoapErrorCode::NoMemory);
        return -1;
    } catch (const std::exception &) {
        env.fail(VUKSoapErrorCode::ResponseMissing);
        return -1;
    }
}

} // extern "C"

const VUKSoapTransportOperations kVUKWAXIS2HTTPTransportOperations
    = {&vuk_objc_axis2_http_client_send, &vuk_objc_axis2_http_client_receive_header};
