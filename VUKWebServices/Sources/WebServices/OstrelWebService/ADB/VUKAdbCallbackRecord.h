#pragma once

class VUKSoapEnvironment;

// What one started non-blocking operation carries to its callbacks: the
// caller's opaque data and the caller's completion and error functions. The
// completion function owns the response it is given (none when the reply
// could not be read) and frees it with the response type's free.
template<class Response> struct VUKAdbCallbackRecord {
    using CompletionFunction = int (*)(VUKSoapEnvironment *env, Response *response, void *userData);
    using ErrorFunction = int (*)(VUKSoapEnvironment *env, int errorCode, void *userData);

    void *userData = nullptr;
    CompletionFunction onComplete = nullptr;
    ErrorFunction onError = nullptr;
};
