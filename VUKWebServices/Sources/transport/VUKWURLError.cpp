#include "VUKWURLError.h"

#include <curl/curl.h>

namespace {

struct CurlMapping {
    CURLcode curl;
    VUKWURLError::Code code;
};

// The one table from libcurl's failures to the URL error codes.
constexpr CurlMapping kCurlMappings[] = {
    // Schemes are checked before any transfer starts: during one this means
    // the peer answered with something other than HTTP.
    {CURLE_UNSUPPORTED_PROTOCOL, VUKWURLError::BadServerResponse},
    {CURLE_URL_MALFORMAT, VUKWURLError::BadURL},
    {CURLE_COULDNT_RESOLVE_PROXY, VUKWURLError::CannotFindHost},
    {CURLE_COULDNT_RESOLVE_HOST, VUKWURLError::CannotFindHost},
    {CURLE_COULDNT_CONNECT, VUKWURLError::CannotConnectToHost},
    {CURLE_WEIRD_SERVER_REPLY, VUKWURLError::BadServerResponse},
    // Every option is set before a transfer starts: during one this is a
    // response header line libcurl refuses to store (a folded line with no
    // header before it).
    {CURLE_BAD_FUNCTION_ARGUMENT, VUKWURLError::BadServerResponse},
    {CURLE_HTTP2, VUKWURLError::NetworkConnectionLost},
    {CURLE_PARTIAL_FILE, VUKWURLError::NetworkConnectionLost},
    {CURLE_WRITE_ERROR, VUKWURLError::Cancelled},
    {CURLE_UPLOAD_FAILED, VUKWURLError::NetworkConnectionLost},
    {CURLE_READ_ERROR, VUKWURLError::RequestBodyStreamExhausted},
    {CURLE_OPERATION_TIMEDOUT, VUKWURLError::TimedOut},
    {CURLE_RANGE_ERROR, VUKWURLError::BadServerResponse},
    {CURLE_SSL_CONNECT_ERROR, VUKWURLError::SecureConnectionFailed},
    {CURLE_ABORTED_BY_CALLBACK, VUKWURLError::Cancelled},
    {CURLE_TOO_MANY_REDIRECTS, VUKWURLError::HTTPTooManyRedirects},
    {CURLE_GOT_NOTHING, VUKWURLError::NetworkConnectionLost},
    {CURLE_SSL_ENGINE_NOTFOUND, VUKWURLError::SecureConnectionFailed},
    {CURLE_SSL_ENGINE_SETFAILED, VUKWURLError::SecureConnectionFailed},
    {CURLE_SEND_ERROR, VUKWURLError::NetworkConnectionLost},
    {CURLE_RECV_ERROR, VUKWURLError::NetworkConnectionLost},
    {CURLE_SSL_CERTPROBLEM, VUKWURLError::SecureConnectionFailed},
    {CURLE_SSL_CIPHER, VUKWURLError::SecureConnectionFailed},
    {CURLE_PEER_FAILED_VERIFICATION, VUKWURLError::ServerCertificateUntrusted},
    {CURLE_BAD_CONTENT_ENCODING, VUKWURLError::CannotDecodeContentData},
    {CURLE_FILESIZE_EXCEEDED, VUKWURLError::DataLengthExceedsMaximum},
    // libcurl asks to send a body again only when the connection died after
    // the request went out; a request that must not go out twice cannot be
    // rewound, so the call ends as its connection did.
    {CURLE_SEND_FAIL_REWIND, VUKWURLError::NetworkConnectionLost},
    {CURLE_SSL_ENGINE_INITFAILED, VUKWURLError::SecureConnectionFailed},
    {CURLE_SSL_CACERT_BADFILE, VUKWURLError::SecureConnectionFailed},
    {CURLE_SSL_SHUTDOWN_FAILED, VUKWURLError::SecureConnectionFailed},
    {CURLE_AGAIN, VUKWURLError::NetworkConnectionLost},
    {CURLE_SSL_CRL_BADFILE, VUKWURLError::SecureConnectionFailed},
    {CURLE_SSL_ISSUER_ERROR, VUKWURLError::ServerCertificateUntrusted},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, VUKWURLError::ServerCertificateUntrusted},
    {CURLE_SSL_INVALIDCERTSTATUS, VUKWURLError::ServerCertificateUntrusted},
    {CURLE_HTTP2_STREAM, VUKWURLError::NetworkConnectionLost},
    {CURLE_SSL_CLIENTCERT, VUKWURLError::SecureConnectionFailed},
};

} // namespace

VUKWURLError VUKWURLError::fromCurlCode(int curlCode)
{
    for (const CurlMapping &mapping : kCurlMappings) {
        if (mapping.curl == curlCode)
            return VUKWURLError(mapping.code);
    }
    return VUKWURLError(Unknown);
}

std::string_view VUKWURLError::description() const
{
    switch (m_code) {
    case Unknown: return "An unknown error occurred.";
    case Cancelled: return "The transfer was cancelled.";
    case BadURL: return "The address is not a valid URL.";
    case TimedOut: return "The request timed out.";
    case UnsupportedURL: return "The address uses a scheme that is not supported.";
    case CannotFindHost: return "A server with the specified host name could not be found.";
    case CannotConnectToHost: return "Could not connect to the server.";
    case NetworkConnectionLost: return "The network connection was lost.";
    case HTTPTooManyRedirects: return "Too many HTTP redirects.";
    case BadServerResponse: return "The server's response could not be read.";
    case CannotDecodeContentData: return "The response's content could not be decoded.";
    case RequestBodyStreamExhausted: return "The request body could not be sent again.";
    case AppTransportSecurityRequiresSecureConnection:
        return "Plain HTTP is allowed only to this computer; the address must use https.";
    case DataLengthExceedsMaximum: return "The response is larger than the client accepts.";
    case CannotReadRequestBody: return "The data to send could not be read to its end.";
    case SecureConnectionFailed: return "A secure connection to the server could not be made.";
    case ServerCertificateUntrusted: return "The server's certificate is not trusted.";
    }
    return "An unknown error occurred.";
}
