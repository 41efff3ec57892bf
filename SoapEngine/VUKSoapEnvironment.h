#pragma once

#include "VUKSoapErrorCode.h"
#include "VUKSoapLog.h"

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

struct VUKSoapTextDiversion;
struct VUKSoapTransportOperations;

// The engine environment passed to every engine call: an error record (error
// number and status), the log, and the table of HTTP client operations. An
// environment belongs to one thread at a time; `createThreadEnvironment` makes
// one for another thread that shares the log and the table but has an error
// record of its own.
//
// The C++ runtime is the allocator. `make` builds an object and maps a failed
// allocation to error 1 (no memory), which is how the message layer reports
// it; tests can force failures with `setAllocationFailureHook`.
class VUKSoapEnvironment {
public:
    // A new environment whose log writes entries at `logLevel` or above to
    // `logFilePath` (standard error when none). Null when it cannot be made.
    static std::unique_ptr<VUKSoapEnvironment> create(
        VUKSoapLogLevel logLevel, std::optional<std::string> logFilePath = std::nullopt);

    // A new environment sharing this one's log, transport table and allocation
    // hook, with a fresh error record. Null when it cannot be made.
    std::unique_ptr<VUKSoapEnvironment> createThreadEnvironment() const;

    VUKSoapEnvironment(const VUKSoapEnvironment &) = delete;
    VUKSoapEnvironment &operator=(const VUKSoapEnvironment &) = delete;

    VUKSoapLog &log() const { return *m_log; }

    int errorNumber() const { return m_errorNumber; }
    VUKSoapStatus status() const { return m_status; }
    void setErrorNumber(int number);
    void setErrorNumber(VUKSoapErrorCode code) { setErrorNumber(static_cast<int>(code)); }
    void setStatus(VUKSoapStatus status) { m_status = status; }
    // Sets the error number and the status failure, as every failed call does.
    void fail(VUKSoapErrorCode code);
    // The same for an error numbered outside the engine (the transport's URL
    // errors), which brings its own message: the engine's table does not
    // know it.
    void fail(int errorNumber, std::string_view message);
    // Clears the error number and sets the status success.
    void clearError();
    // The message of the current error: the one it was recorded with, else
    // the engine's for its number.
    std::string_view errorMessage() const
    {
        return m_errorMessage.empty() ? VUKSoapErrorMessage(m_errorNumber) : std::string_view(m_errorMessage);
    }

    const VUKSoapTransportOperations *transportOperations() const { return m_transport; }
    void setTransportOperations(const VUKSoapTransportOperations *operations) { m_transport = operations; }

    // The text of one element of the next replies read in this environment
    // goes to the diversion's sink instead of into the reply (a file carried
    // as base64); null: none. Not passed on to thread environments. The
    // diversion must outlive the calls made while it is set.
    VUKSoapTextDiversion *replyTextDiversion() const { return m_replyTextDiversion; }
    void setReplyTextDiversion(VUKSoapTextDiversion *diversion) { m_replyTextDiversion = diversion; }

    // Builds a T; on a failed allocation sets error 1 and status failure and
    // gives null.
    template<class T, class... Args> std::unique_ptr<T> make(Args &&...args)
    {
        try {
            if (allocationShouldFail())
                throw std::bad_alloc();
            return std::make_unique<T>(std::forward<Args>(args)...);
        } catch (const std::bad_alloc &) {
            fail(VUKSoapErrorCode::NoMemory);
            return nullptr;
        }
    }

    // Test hook: while set, `make` asks it before each allocation and fails
    // when it answers true.
    using AllocationFailureHook = std::function<bool()>;
    void setAllocationFailureHook(AllocationFailureHook hook);

    // Environments are made by `create` and `createThreadEnvironment` only.
    class ConstructionKey {
        friend class VUKSoapEnvironment;
        ConstructionKey() = default;
    };
    VUKSoapEnvironment(ConstructionKey, std::shared_ptr<VUKSoapLog> log, const VUKSoapTransportOperations *transport,
        std::shared_ptr<AllocationFailureHook> allocationHook);

private:
    bool allocationShouldFail() const;

    std::shared_ptr<VUKSoapLog> m_log;
    const VUKSoapTransportOperations *m_transport = nullptr;
    VUKSoapTextDiversion *m_replyTextDiversion = nullptr;
    std::shared_ptr<AllocationFailureHook> m_allocationHook;
    int m_errorNumber = 0;
    std::string m_errorMessage;
    VUKSoapStatus m_status = VUKSoapStatus::Success;
};
