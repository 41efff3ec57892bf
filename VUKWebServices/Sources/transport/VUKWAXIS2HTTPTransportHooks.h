#pragma once

#include "VUKSoapTransportOperations.h"

class VUKSoapEnvironment;
class VUKSoapHttpClient;
class VUKSoapHttpRequest;

// The library's HTTP transport as the engine's table of client operations.
// Every engine environment the library makes carries this table, so the
// engine's HTTP client hands each request to the first hook and asks the
// second for the response head. Both run on the caller's thread.
extern "C" {

// Sends the request and waits for the whole response: 1 on success, else 0.
int vuk_objc_axis2_http_client_send(
    VUKSoapHttpClient &client, VUKSoapEnvironment &env, const VUKSoapHttpRequest &request, const char *sslPassphrase);
// The status code of the response, handed to the client, or -1.
int vuk_objc_axis2_http_client_receive_header(VUKSoapHttpClient &client, VUKSoapEnvironment &env);

} // extern "C"

// The two hooks in the order of the engine's table.
extern const VUKSoapTransportOperations kVUKWAXIS2HTTPTransportOperations;
