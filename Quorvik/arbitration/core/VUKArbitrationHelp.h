#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class VUKBatchInfo;
class VUKCConfigManager;

// The address of the project's help page for a form type, as the online
// service gives it: (project name, the form type's display name, language
// code) -> address; empty when there is none.
using VUKWikiAddress
    = std::function<QString(const QString &projectName, const QString &docName, const QString &langCode)>;

namespace VUKArbitrationHelp {

// The example address of form type `docType` in the open set's project; none
// without `wiki` or when it answers nothing.
QUrl exampleUrl(
    const VUKWikiAddress &wiki, VUKCConfigManager &config, const VUKBatchInfo &batchInfo, const QString &docType);

// Help text as the help view shows it: the XML character entities of the
// configuration's or the strings table's text turned into their characters.
QString html(const QString &escapedHtml);

} // namespace VUKArbitrationHelp
