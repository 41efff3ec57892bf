/*
 * Makes the concrete facade here, so users of the interface never include it.
 */
#include "VUKWOstrelStatsWebService.h"

#include "VUKWOstrelStatsWebServiceImpl.h"

std::unique_ptr<VUKWOstrelStatsWebService> VUKWOstrelStatsWebService::newServiceWithURL(const QUrl &serviceURL)
{
    return std::make_unique<VUKWOstrelStatsWebServiceImpl>(serviceURL);
}
