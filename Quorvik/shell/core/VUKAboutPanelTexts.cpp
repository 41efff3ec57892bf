/*
 * Builds the About panel's strings from a bundle held by reference, which must therefore outlive
 * the object. The getters read either through infoText(), which takes the raw property list value,
 * or through localizedInfoText(), which tries the strings table first and falls back to
 * infoText(). Nothing is cached here, so each call looks its texts up again.
 */
#include "VUKAboutPanelTexts.h"

#include "VUKBundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

VUKAboutPanelTexts::VUKAboutPanelTexts() : m_bundle(VUKBundle::mainBundle())
{
}

VUKAboutPanelTexts::VUKAboutPanelTexts(const VUKBundle &bundle) : m_bundle(bundle)
{
}

std::optional<QString> VUKAboutPanelTexts::infoText(const QString &key) const
{
    const QVariant value = m_bundle.objectForInfoDictionaryKey(key);
    // A number or other value that is not text counts as absent rather than being converted.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> VUKAboutPanelTexts::localizedInfoText(const QString &key) const
{
    // A missing entry comes back as the key itself, so an entry whose text equals its key also
    // falls through to the property list.
    const QString localized = m_bundle.localizedString(key, QStringLiteral("InfoPlist"), VUKBundle::MissingKey::Key);
    if (localized != key)
        return localized;
    return infoText(key);
}

QString VUKAboutPanelTexts::productName() const
{
    if (const std::optional<QString> name = localizedInfoText(QStringLiteral("CFBundleName")))
        return *name;
    const QString program = QCoreApplication::applicationFilePath();
    return program.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(program).fileName();
}

std::optional<QString> VUKAboutPanelTexts::applicationVersion() const
{
    return infoText(QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> VUKAboutPanelTexts::buildVersion() const
{
    return infoText(QStringLiteral("CFBundleVersion"));
}

QString VUKAboutPanelTexts::productVersion() const
{
    QStringList parts;
    const std::optional<QString> application = applicationVersion();
    const std::optional<QString> build = buildVersion();
    if (application)
        parts.append(*application);
    // With versions 2.1 and 40 the parts are "2.1" and "(40)"; with the build alone, "40" stands
    // without parentheses.
    if (build)
        parts.append(application ? QStringLiteral("(%1)").arg(*build) : *build);
    if (parts.isEmpty())
        return QString(QLatin1String(""));
    const QString key = QStringLiteral("AboutPanelVersionTitle");
    const QString title = m_bundle.localizedString(key, QStringLiteral("AboutPanel"), VUKBundle::MissingKey::Key);
    if (title == key)
        return QString(QLatin1String(""));
    parts.prepend(title);
    return parts.join(u' ');
}

QString VUKAboutPanelTexts::productCopyright() const
{
    return localizedInfoText(QStringLiteral("NSHumanReadableCopyright")).value_or(QString(QLatin1String("")));
}
