#include "VUKArbitrationHelp.h"

#include "VUKBatchInfo.h"
#include "VUKCConfigManager.h"
#include "VUKStringExtensions.h"

namespace VUKArbitrationHelp {

QUrl exampleUrl(
    const VUKWikiAddress &wiki, VUKCConfigManager &config, const VUKBatchInfo &batchInfo, const QString &docType)
{
    if (!wiki)
        return {};
    const QString address = wiki(config.projectInfoNameWithProjectId(batchInfo.projectId()),
        config.documentTypeDisplayNameForDocType(docType), config.languageCode());
    return address.isEmpty() ? QUrl() : QUrl(address);
}

QUrl page(const QString &escapedHtml)
{
    const QByteArray html = VUKStringExtensions::stringByUnescapingXMLEntities(escapedHtml).toUtf8();
    return QUrl(QStringLiteral("data:text/html;charset=utf-8;base64,") + QString::fromLatin1(html.toBase64()));
}

} // namespace VUKArbitrationHelp
