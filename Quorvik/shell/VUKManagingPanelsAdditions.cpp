/*
 * Keeps two process-wide windows, each in its own guarded slot that VUKSharedWindows fills on
 * request and releasePanels empties. The order-front calls go through the accessors, so they can
 * be called before either window exists. The text functions touch no window: each asks a fresh
 * VUKAboutPanelTexts.
 */
#include "VUKManagingPanelsAdditions.h"

#include "VUKAboutPanel.h"
#include "VUKAboutPanelTexts.h"
#include "VUKHandwritingPalette.h"
#include "VUKSharedWindows.h"

namespace VUKManagingPanelsAdditions {

namespace {
QPointer<QWidget> g_aboutPanel;
QPointer<QWidget> g_palette;

template<class T> T *panel(QPointer<QWidget> &slot)
{
    return VUKSharedWindows::obtain<T>(slot, std::function<T *()>([] {
        auto *window = new T;
        // Registered for either window, the step releases both slots, so the palette goes before
        // the About panel whichever was made first.
        VUKSharedWindows::releaseOnQuit(window, [] { releasePanels(); });
        return window;
    }));
}

void orderFront(QWidget *window)
{
    // Shown first: a window still hidden cannot be activated.
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

VUKAboutPanel *customAboutPanel()
{
    return panel<VUKAboutPanel>(g_aboutPanel);
}

VUKHandwritingPalette *handwritingPalette()
{
    return panel<VUKHandwritingPalette>(g_palette);
}

void orderFrontCustomAboutPanel()
{
    orderFront(customAboutPanel());
}

void orderFrontHandwritingPalette()
{
    orderFront(handwritingPalette());
}

QString aboutPanelProductName()
{
    return VUKAboutPanelTexts().productName();
}

std::optional<QString> aboutPanelApplicationVersion()
{
    return VUKAboutPanelTexts().applicationVersion();
}

std::optional<QString> aboutPanelBuildVersion()
{
    return VUKAboutPanelTexts().buildVersion();
}

QString aboutPanelProductVersion()
{
    return VUKAboutPanelTexts().productVersion();
}

QString aboutPanelProductCopyright()
{
    return VUKAboutPanelTexts().productCopyright();
}

void releasePanels()
{
    VUKSharedWindows::release(g_palette);
    VUKSharedWindows::release(g_aboutPanel);
}

} // namespace VUKManagingPanelsAdditions
