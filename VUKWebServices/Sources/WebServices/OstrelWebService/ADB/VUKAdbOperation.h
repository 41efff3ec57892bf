#pragma once

#include "VUKAdbCallbackRecord.h"
#include "VUKAdbOperationCall.h"
#include "VUKSoapCallback.h"
#include "VUKSoapElement.h"
#include "VUKSoapEnvironment.h"
#include "VUKSoapNode.h"

#include <memory>
#include <new>
#include <string_view>

class VUKAdbNamespaceMap;
class VUKSoapStub;

// One operation of a service stub: its fallback SOAP action and the four
// functions of its message types it calls (the request's serialize, the
// response's create, deserialize and free). The generated synchronous
// operations, asynchronous operations and wrappers of a service are one line
// each over a constant of this type; the source position they pass names
// their generated source in the log.
template<class Request, class Response> struct VUKAdbOperation {
    using Record = VUKAdbCallbackRecord<Response>;
    using Serialize = VUKSoapNode *(*)(Request *, VUKSoapEnvironment *, VUKSoapNode *, VUKSoapElement *, bool,
        VUKAdbNamespaceMap *, int *);
    using Create = Response *(*)(VUKSoapEnvironment *);
    using Deserialize = VUKSoapStatus (*)(Response *, VUKSoapEnvironment *, VUKSoapNode **, bool *, bool);
    using Free = VUKSoapStatus (*)(Response *, VUKSoapEnvironment *);
    // The generated callbacks the engine's callback object calls.
    using CompletionCallback = int (*)(VUKSoapCallback *, VUKSoapEnvironment *);
    using ErrorCallback = int (*)(VUKSoapCallback *, VUKSoapEnvironment *, int);

    const char *fallbackAction; // the namespace and the operation's name
    std::string_view responseType; // "adb_GetBatchResponse", as the log names it
    // What a non-blocking completion names an unreadable reply by in the log:
    // the response type, or one name a service uses for all its operations.
    std::string_view completionResponseType;
    Serialize serialize;
    Create create;
    Deserialize deserialize;
    Free free;

    // Writes the request, sends it and waits, and reads the reply's first
    // body element as a new response owned by the caller; null on any
    // failure (an unreadable reply is logged).
    Response *perform(VUKSoapStub *stub, VUKSoapEnvironment *env, Request *request, VUKSoapSourceLocation where) const
    {
        if (!env)
            return nullptr;
        try {
            std::unique_ptr<VUKSoapNode> payload(writeRequest(request, *env));
            VUKSoapElement *reply
                = VUKAdbOperationCall::sendReceive(stub, *env, fallbackAction, std::move(payload), where);
            return reply ? read(reply, *env, responseType, where) : nullptr;
        } catch (const std::bad_alloc &) {
            env->fail(VUKSoapErrorCode::NoMemory);
            return nullptr;
        }
    }

    // Writes the request and hands it to the engine without waiting; exactly
    // one of the caller's two functions is called later, on the thread that
    // ends the exchange, unless the start fails (a function missing, no
    // memory for the record, a request that cannot be written, no options),
    // when neither is. The engine takes what it sends from the options now,
    // so the caller may change them as soon as this returns.
    void start(VUKSoapStub *stub, VUKSoapEnvironment *env, Request *request, void *userData,
        typename Record::CompletionFunction onComplete, typename Record::ErrorFunction onError,
        CompletionCallback completionCallback, ErrorCallback errorCallback, VUKSoapSourceLocation where) const
    {
        if (!env)
            return;
        // A reply or a failure would have nowhere to go.
        if (!onComplete || !onError) {
            VUKAdbOperationCall::refuseMissingFunction(*env, where);
            return;
        }
        try {
            std::shared_ptr<Record> record = env->make<Record>();
            if (!record) {
                VUKAdbOperationCall::logNoCallbackMemory(*env, where);
                return;
            }
            std::unique_ptr<VUKSoapNode> payload(writeRequest(request, *env));
            *record = Record{userData, onComplete, onError};
            // The record lives as long as the engine's callback object, which
            // the engine drops once one of the handlers has returned.
            auto callback = std::make_unique<VUKSoapCallback>();
            callback->setData(record.get());
            callback->setOnComplete([record, completionCallback](VUKSoapCallback &self, VUKSoapEnvironment &callEnv) {
                return completionCallback(&self, &callEnv);
            });
            callback->setOnError([record, errorCallback](VUKSoapCallback &self, VUKSoapEnvironment &callEnv,
                                     int errorCode) { return errorCallback(&self, &callEnv, errorCode); });
            VUKAdbOperationCall::sendReceiveNonBlocking(
                stub, *env, fallbackAction, std::move(payload), std::move(callback), where);
        } catch (const std::bad_alloc &) {
            env->fail(VUKSoapErrorCode::NoMemory);
        }
    }

    // The engine received a reply: read it (a fault or another element reads
    // as none, logged) and hand it to the caller's completion function.
    int complete(VUKSoapCallback *callback, VUKSoapEnvironment *env, VUKSoapSourceLocation where) const
    {
        Record *record = recordOf(callback);
        if (!record || !env)
            return static_cast<int>(VUKSoapStatus::Failure);
        Response *response = nullptr;
        try {
            if (VUKSoapNode *content = VUKAdbOperationCall::replyContent(*callback))
                response = read(content, *env, completionResponseType, where);
        } catch (const std::bad_alloc &) {
            env->fail(VUKSoapErrorCode::NoMemory);
        }
        callback->setData(nullptr);
        return record->onComplete(env, response, record->userData);
    }

    // The engine could not complete the exchange: hand its error number to
    // the caller's error function.
    int fail(VUKSoapCallback *callback, VUKSoapEnvironment *env, int errorCode) const
    {
        Record *record = recordOf(callback);
        if (!record)
            return static_cast<int>(VUKSoapStatus::Failure);
        callback->setData(nullptr);
        return record->onError(env, errorCode, record->userData);
    }

private:
    VUKSoapNode *writeRequest(Request *request, VUKSoapEnvironment &env) const
    {
        return serialize(request, &env, nullptr, nullptr, true, nullptr, nullptr);
    }

    Response *read(
        VUKSoapNode *reply, VUKSoapEnvironment &env, std::string_view loggedType, VUKSoapSourceLocation where) const
    {
        // A response that cannot be made fails the read as no object (error 2).
        Response *response = create(&env);
        VUKSoapNode *cursor = reply;
        if (deserialize(response, &env, &cursor, nullptr, false) == VUKSoapStatus::Success)
            return response;
        if (response)
            free(response, &env);
        VUKAdbOperationCall::logUnreadableResponse(env, loggedType, where);
        return nullptr;
    }

    static Record *recordOf(VUKSoapCallback *callback)
    {
        return callback ? static_cast<Record *>(callback->data()) : nullptr;
    }
};
