#pragma once

class VUKSoapEnvironment;
class VUKSoapHttpClient;
class VUKSoapHttpRequest;

// The table of HTTP client operations through which the engine's HTTP sender
// hands every request to a transport. The engine opens no socket itself: the
// web-service library installs a constant table in each environment it makes
// (thread environments keep it).
//
// send: carries `request` to `client.url()`; answers 1 when the request went out
// and the exchange ended without a transport error, 0 otherwise. It should call
// `client.setRequestSent(true)` once the request was handed over and
// `client.recordResponseStatus()` as soon as a response head has arrived, even
// when the exchange then fails. `sslPassphrase` is always null: the engine uses
// no client certificates.
//
// receiveHeader: hands the response (status, headers, body) to
// `client.setResponse()` and answers the HTTP status code, or -1 with an error
// number set in `env` when there is no usable response.
struct VUKSoapTransportOperations {
    int (*send)(VUKSoapHttpClient &client, VUKSoapEnvironment &env, const VUKSoapHttpRequest &request,
        const char *sslPassphrase);
    int (*receiveHeader)(VUKSoapHttpClient &client, VUKSoapEnvironment &env);
};
