#include "VUKErrorFilter.h"

#include "VUKBundle.h"
#include "VUKErrorPresentationAdditions.h"
#include "VUKWTransportFailure.h"
#include "VUKWebServicesError.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcErrorFilter, "quorvik.app.errors")

} // namespace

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
        // An unknown failure of the service is not shown, unless the
        // transport can say what happened (the service cannot be reached,
        // its certificate is not trusted): the user is told that, and the
        // log keeps it. An unauthorised call is not shown either, and signs
        // the user out.
        if (error.code() == VUKWebServicesErrorUnknown) {
            const VUKError *transport = VUKWTransportFailure::urlError(error);
            if (!transport)
                return {};
            qCWarning(lcErrorFilter) << "a call of the keying service failed:" << transport->localizedDescription();
            VUKError shown = VUKError::withDescription(error.domain(), error.code(), transport->localizedDescription(),
                QString(), m_bundle.localizedString(QStringLiteral("WsErr"), QString(), VUKBundle::MissingKey::Key));
            shown.setUnderlyingError(*transport);
            return {shown, false};
        }
        if (error.code() == VUKWebServicesErrorUnauthorized) {
            const bool first = !m_signOutPending;
            m_signOutPending = true;
            return {VUKError(), first};
        }
    }
    return {error, false};
}
