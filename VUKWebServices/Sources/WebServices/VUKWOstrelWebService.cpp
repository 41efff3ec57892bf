#include "VUKWOstrelWebService.h"

#include "VUKWCocoaError.h"
#include "VUKWOstrelWebServiceImpl.h"

std::unique_ptr<VUKWOstrelWebService> VUKWOstrelWebService::newServiceWithURL(const QUrl &serviceURL)
{
    return std::make_unique<VUKWOstrelWebServiceImpl>(serviceURL);
}

std::optional<VUKWBatchRecord> VUKWOstrelWebService::batchForProjectId(const QString &, std::uint32_t, VUKError *error)
{
    VUKSetError(error, VUKError(kVUKWCocoaErrorDomain, VUKWCocoaErrorFeatureUnsupported));
    return std::nullopt;
}
