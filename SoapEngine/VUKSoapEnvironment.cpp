/*
 * Makes engine environments and keeps their error record. A thread environment shares the log and
 * the allocation hook through shared pointers, while its error number, message and status start
 * afresh. Number and message change together, so a text recorded with one error is not shown for
 * the next.
 */
#include "VUKSoapEnvironment.h"

std::unique_ptr<VUKSoapEnvironment> VUKSoapEnvironment::create(
    VUKSoapLogLevel logLevel, std::optional<std::string> logFilePath)
{
    try {
        auto log = std::make_shared<VUKSoapLog>(logLevel, std::move(logFilePath));
        // The transport table starts null, so setTransportOperations must run before an exchange
        // can succeed.
        return std::make_unique<VUKSoapEnvironment>(ConstructionKey(), std::move(log), nullptr, nullptr);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

std::unique_ptr<VUKSoapEnvironment> VUKSoapEnvironment::createThreadEnvironment() const
{
    try {
        return std::make_unique<VUKSoapEnvironment>(ConstructionKey(), m_log, m_transport, m_allocationHook);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

VUKSoapEnvironment::VUKSoapEnvironment(ConstructionKey, std::shared_ptr<VUKSoapLog> log,
    const VUKSoapTransportOperations *transport, std::shared_ptr<AllocationFailureHook> allocationHook)
    : m_log(std::move(log)), m_transport(transport), m_allocationHook(std::move(allocationHook))
{
}

void VUKSoapEnvironment::setErrorNumber(int number)
{
    m_errorNumber = number;
    // A text left here would win in errorMessage(): after fail(7, "x"), setErrorNumber(1) must
    // read "Out of memory".
    m_errorMessage.clear();
}

void VUKSoapEnvironment::fail(VUKSoapErrorCode code)
{
    setErrorNumber(code);
    m_status = VUKSoapStatus::Failure;
}

void VUKSoapEnvironment::fail(int errorNumber, std::string_view message)
{
    m_errorNumber = errorNumber;
    m_errorMessage = message;
    m_status = VUKSoapStatus::Failure;
}

void VUKSoapEnvironment::clearError()
{
    setErrorNumber(0);
    m_status = VUKSoapStatus::Success;
}

void VUKSoapEnvironment::setAllocationFailureHook(AllocationFailureHook hook)
{
    // An empty function becomes a null pointer, because calling an empty std::function throws.
    // Thread environments made earlier keep the hook they were given.
    m_allocationHook = hook ? std::make_shared<AllocationFailureHook>(std::move(hook)) : nullptr;
}

bool VUKSoapEnvironment::allocationShouldFail() const
{
    return m_allocationHook && (*m_allocationHook)();
}
