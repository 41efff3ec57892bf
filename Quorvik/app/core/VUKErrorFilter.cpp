#include "VUKErrorFilter.h"

#include "VUKErrorPresentationAdditions.h"
#include "VUKWebServicesError.h"

#include <algorithm>

VUKErrorFilter::VUKErrorFilter(const VUKBundle &bundle) : m_bundle(bundle)
{
}

VUKErrorFilter::Verdict VUKErrorFilter::filter(const VUKError &error)
{
    if (error.domain() == VUKApplicationError::Domain) {
        const bool known = std::find(ApplicationErrorCodes.begin(), ApplicationErrorCodes.end(), error.code())
            != ApplicationErrorCodes.end();
        if (!known)
            return {error, false};
        return {VUKErrorPresentationAdditions::presentationError(m_bundle, error, QStringLiteral("Alerts")), false};
    }
    if (error.domain() == VUKWebServicesErrorDomain) {
        // An unknown failure of the service is not shown; an unauthorised
        // call is not shown either, and signs the user out.
        if (error.code() == VUKWebServicesErrorUnknown)
            return {};
        if (error.code() == VUKWebServicesErrorUnauthorized) {
            const bool first = !m_signOutPending;
            m_signOutPending = true;
            return {VUKError(), first};
        }
    }
    return {error, false};
}
