/*
 * Stores a response with its status and hands it over once.
 */
#include "VUKSoapHttpClient.h"

void VUKSoapHttpClient::setResponse(VUKSoapHttpResponse response)
{
    m_recordedStatus = response.statusCode;
    m_response = std::move(response);
}

std::optional<VUKSoapHttpResponse> VUKSoapHttpClient::takeResponse()
{
    std::optional<VUKSoapHttpResponse> taken = std::move(m_response);
    // Moving from an optional leaves it engaged, so without this response() would still show an
    // emptied response.
    m_response.reset();
    return taken;
}
