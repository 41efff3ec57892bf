#pragma once

#include <QString>

#include <optional>

class VUKAboutPanel;
class VUKHandwritingPalette;

// The two small windows the application keeps once for the whole process:
// the About panel and the handwriting palette. Each is made at its first
// request (from any thread; it is made on the main thread) and released when
// the application quits, the palette first.
namespace VUKManagingPanelsAdditions {

VUKAboutPanel *customAboutPanel();
VUKHandwritingPalette *handwritingPalette();
// Shows the window and brings it to the front.
void orderFrontCustomAboutPanel();
void orderFrontHandwritingPalette();

// The About panel's texts from the main bundle (see VUKAboutPanelTexts).
QString aboutPanelProductName();
std::optional<QString> aboutPanelApplicationVersion();
std::optional<QString> aboutPanelBuildVersion();
QString aboutPanelProductVersion();
QString aboutPanelProductCopyright();

// The exit step: closes and releases the palette, then the About panel.
void releasePanels();

} // namespace VUKManagingPanelsAdditions
