#pragma once

#include <string_view>

// An error of a URL transfer, in the numbering of the platform's URL loading
// system ("NSURLErrorDomain"), which the library's callers already compare:
// every libcurl failure is mapped onto one of these codes by one table, so
// the SOAP transport and the JSON calls report a timeout, a refused
// connection or an untrusted certificate alike.
class VUKWURLError {
public:
    static constexpr std::string_view kDomain = "NSURLErrorDomain";

    enum Code : int {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        UnsupportedURL = -1002,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        HTTPTooManyRedirects = -1007,
        BadServerResponse = -1011,
        CannotDecodeContentData = -1015,
        RequestBodyStreamExhausted = -1021,
        // A plain-text connection where only a secure one is allowed.
        AppTransportSecurityRequiresSecureConnection = -1022,
        DataLengthExceedsMaximum = -1103,
        // The request's own body could not be read to its end (a file sent
        // from disk that changed or became unreadable).
        CannotReadRequestBody = -3001,
        SecureConnectionFailed = -1200,
        ServerCertificateUntrusted = -1202,
    };

    constexpr explicit VUKWURLError(Code code) : m_code(code) { }

    // The error a libcurl result code (CURLcode) stands for; CURLE_OK has none
    // and gives Unknown, as does any code the table does not name.
    static VUKWURLError fromCurlCode(int curlCode);

    std::string_view domain() const { return kDomain; }
    Code code() const { return m_code; }
    // A fixed English sentence for logs: never a URL, a header or a body.
    std::string_view description() const;

    bool operator==(const VUKWURLError &) const = default;

private:
    Code m_code;
};
