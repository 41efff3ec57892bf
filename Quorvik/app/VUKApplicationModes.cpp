#include "VUKApplicationModes.h"

#include "VUKBundle.h"
#include "VUKEnterDataModeController.h"
#include "VUKEnterDataWindow.h"
#include "VUKUnavailableMode.h"
#include "VUKWindowControllerCore.h"

namespace {

QString text(const char *key)
{
    return VUKBundle::mainBundle().localizedString(QString::fromLatin1(key), QString(), VUKBundle::MissingKey::Key);
}

// The main window as the enter-data mode reaches it: the registered window
// controller, once there is one.
class MainWindowDocuments : public VUKEnterDataWindow {
public:
    void selectNextDocument() override
    {
        if (VUKWindowControllerCore *window = core())
            window->selectNextDocument();
    }
    void selectPrevDocument() override
    {
        if (VUKWindowControllerCore *window = core())
            window->selectPrevDocument();
    }
    void setNextMode(std::int32_t mode) override
    {
        if (VUKWindowControllerCore *window = core())
            window->setNextMode(mode);
    }
    void selectNextTab() override
    {
        if (VUKWindowControllerCore *window = core())
            window->selectNextTab();
    }

private:
    static VUKWindowControllerCore *core()
    {
        return dynamic_cast<VUKWindowControllerCore *>(VUKMainWindowControlling::shared());
    }
};

class EnterDataMode : public VUKEnterDataModeController {
public:
    EnterDataMode() { setWindow(&m_window); }

private:
    MainWindowDocuments m_window;
};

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
    return std::make_unique<EnterDataMode>();
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeArbitrateMode()
{
    return std::make_unique<VUKUnavailableMode>(text("ArbitrateModeUnavailable"));
}

std::unique_ptr<VUKModeController> VUKApplicationModes::makeSetFormTypeMode()
{
    return std::make_unique<VUKUnavailableMode>(text("SetFormTypeModeUnavailable"));
}
