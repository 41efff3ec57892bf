#include "VUKApplicationModes.h"

#include "VUKBundle.h"
#include "VUKUnavailableMode.h"

namespace {

QString text(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}

} // namespace

VUKApplicationModes::VUKApplicationModes(QUrl keyingServiceURL) : m_keyingServiceURL(std::move(keyingServiceURL))
{
}

std::unique_ptr<VUKImageSetMode> VUKApplicationModes::makeImageSetMode()
{
    QString message = text("ImageSetModeUnavailable");
    if (m_keyingServiceURL.isValid())
        message += QStringLiteral("\n\n")
            + text("KeyingServiceAddress")
                  .replace(QStringLiteral("%@"), m_keyingServiceURL.toString(QUrl::RemoveUserInfo));
    return std::make_unique<VUKUnavailableMode>(message);
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeEnterDataMode()
{
    return std::make_unique<VUKUnavailableMode>(text("EnterDataModeUnavailable"));
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeArbitrateMode()
{
    return std::make_unique<VUKUnavailableMode>(text("ArbitrateModeUnavailable"));
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeSetFormTypeMode()
{
    return std::make_unique<VUKUnavailableMode>(text("SetFormTypeModeUnavailable"));
}
