/*
 * Answers which commands the enter-data mode serves, whether each is enabled and how the next item
 * is titled. It keeps no state but the fixed zoom table: the caller describes the present state in
 * a Situation at each call. Zoom commands are found in the table, section commands through
 * VUKDataSectionActions.
 */
#include "VUKEnterDataMenu.h"

#include "VUKDataSectionActions.h"
#include "VUKDataSectionCommands.h"
#include "VUKImageGeometry.h"

#include <algorithm>

namespace VUKEnterDataMenu {

namespace {

// The section's command of that name; the palette is the window's own command.
std::optional<VUKDataSectionActions::Action> sectionAction(const QString &action)
{
    const std::optional<VUKDataSectionActions::Action> found = VUKDataSectionActions::actionNamed(action);
    // Answering none here makes handles() refuse the command.
    if (found == VUKDataSectionActions::Action::ShowHandwritingSample)
        return std::nullopt;
    return found;
}

bool isZoom(const QString &action)
{
    return zoomCommand(action) != nullptr;
}

} // namespace

const QList<ZoomCommand> &zoomCommands()
{
    using G = VUKImageGeometry::ZoomMode;
    // The list is static, so the pointers that zoomCommand() returns into it stay valid while the
    // program runs.
    static const QList<ZoomCommand> zooms{
        {ZoomIn, G::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {ZoomOut, G::ZoomOut, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {ZoomToFit, G::FitImage, {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {ZoomToActualSize, G::Zoom100, {QKeySequence(Qt::CTRL | Qt::Key_1)}},
    };
    return zooms;
}

const ZoomCommand *zoomCommand(const QString &action)
{
    const auto found = std::find_if(zoomCommands().cbegin(), zoomCommands().cend(),
        [&action](const ZoomCommand &zoom) { return zoom.action == action; });
    return found == zoomCommands().cend() ? nullptr : &*found;
}

bool handles(const QString &action)
{
    return action == NavigatePrevious || action == NavigateNext || action == ShowChooseBatchType || isZoom(action)
        || action == ShowImageViewer || action == FocusNextPane || action == FocusPreviousPane
        || sectionAction(action).has_value();
}

bool isMenuItemEnabled(const QString &action, const Situation &situation)
{
    if (action == NavigatePrevious || action == NavigateNext)
        return !situation.pickerOpen;
    if (action == ShowChooseBatchType)
        return situation.formTypeButtonEnabled;
    if (isZoom(action))
        return situation.pageShown;
    if (action == ShowImageViewer)
        return situation.pageShown && situation.imageViewer;
    // The picker and the null section are tested first, so the section is asked only when there is
    // one.
    if (const std::optional<VUKDataSectionActions::Action> command = sectionAction(action))
        return !situation.pickerOpen && situation.section && situation.section->isMenuItemEnabled(*command);
    // The two pane commands end here, and so does any name handles() refuses; ask handles() first.
    return true;
}

QString titleKey(const QString &action, const Situation &situation)
{
    if (action != NavigateNext)
        return {};
    return situation.lastSection ? QStringLiteral("NextImageMenuItem") : QStringLiteral("NextSectionMenuItem");
}

} // namespace VUKEnterDataMenu
