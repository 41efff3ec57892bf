#pragma once

// The unread-feedback count on the program's launcher icon, for desktops that
// follow the Unity launcher protocol (KDE Plasma, Dash to Dock, Plank …): a
// D-Bus signal on the session bus for the desktop entry "quorvik.desktop".
// Elsewhere, or without a session bus, nothing happens; the window title
// carries the count in every case.
namespace VUKLauncherBadge {

void setCount(int count);

} // namespace VUKLauncherBadge
