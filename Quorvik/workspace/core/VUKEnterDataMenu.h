#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <cstdint>

class VUKDataSectionCommands;

// The enter-data mode's menu commands: which are enabled and how the next
// item reads in the mode's present state. The widgets read these answers.
//
// Besides moving between documents and the form-type picker, the mode
// serves its current section's commands by their names
// (VUKDataSectionActions::nameOf(): "cut:", "acceptField:", "addRecord:" …;
// the handwriting samples are the window's own) and the page image's zoom.
namespace VUKEnterDataMenu {

inline const QString NavigatePrevious = QStringLiteral("navigatePrevious:");
inline const QString NavigateNext = QStringLiteral("navigateNext:");
inline const QString ShowChooseBatchType = QStringLiteral("showChooseBatchType:");
inline const QString ZoomIn = QStringLiteral("zoomIn:");
inline const QString ZoomOut = QStringLiteral("zoomOut:");
inline const QString ZoomToFit = QStringLiteral("zoomToFit:");
inline const QString ZoomToActualSize = QStringLiteral("zoomToActualSize:");
// The current page in the separate image viewer window.
inline const QString ShowImageViewer = QStringLiteral("showImageViewer:");
// The keyboard to the next (previous) pane of the mode (VUKPaneFocus).
inline const QString FocusNextPane = QStringLiteral("focusNextPane:");
inline const QString FocusPreviousPane = QStringLiteral("focusPreviousPane:");

// A zoom of the page image: its command, the zoom mode it asks of the page
// (VUKImageGeometry: a step in or out, a fit, a listed scale) and its keys,
// the first the one a menu shows.
struct ZoomCommand {
    QString action;
    std::int32_t zoomMode;
    QList<QKeySequence> keys;
};
// The page's zooms in the View menu's order. The main window's View menu
// holds their keys for the mode's page, and the image viewer window holds
// the same keys for its own page. Zoom In takes Ctrl+= as well, for the
// keyboards where "+" needs Shift.
const QList<ZoomCommand> &zoomCommands();
// The zoom of that command; none for any other command.
const ZoomCommand *zoomCommand(const QString &action);

struct Situation {
    bool pickerOpen = false; // the form-type picker is shown
    bool formTypeButtonEnabled = true; // the form-type button takes clicks
    bool lastSection = true; // the selected section is the last tab
    // The current section's commands; none while no section is shown.
    const VUKDataSectionCommands *section = nullptr;
    bool pageShown = false; // a page image is shown
    bool imageViewer = false; // the program has an image viewer window
};

// The commands the mode serves.
bool handles(const QString &action);
// Moving between documents waits while the picker is open; opening the picker
// follows its button; a section's command follows the section's rule (none
// while the picker hides the sections); zooming needs a page, the image
// viewer a page and the viewer; any other command of the mode (moving
// between its panes too) is enabled.
bool isMenuItemEnabled(const QString &action, const Situation &situation);
// The next command is titled "NextSectionMenuItem" before the last section,
// else "NextImageMenuItem" (on the last document too); the others keep
// their titles (empty).
QString titleKey(const QString &action, const Situation &situation);

} // namespace VUKEnterDataMenu
