/*
 * Turns a form type into the link to its help page, and stored help text into displayable markup.
 */
#include "VUKArbitrationHelp.h"

#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKStringExtensions.h"

namespace VUKArbitrationHelp {

QUrl exampleUrl(
    const VUKWikiAddress &wiki, VUKCConfigManager &config, const VUKBatchInfo &batchInfo, const QString &docType)
{
    // Calling an empty std::function throws, so a missing lookup is answered with an empty URL.
    if (!wiki)
        return {};
    const QString address = wiki(config.projectInfoNameWithProjectId(batchInfo.projectId()),
        config.documentTypeDisplayNameForDocType(docType), config.languageCode());
    return address.isEmpty() ? QUrl() : QUrl(address);
}

QString html(const QString &escapedHtml)
{
    return VUKStringExtensions::stringByUnescapingXMLEntities(escapedHtml);
}

} // namespace VUKArbitrationHelp
