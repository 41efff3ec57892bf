#pragma once

#include <QString>

// The program's own folders (its data folder and everything it makes below
// it, its caches, its runtime folder) are the user's alone: mode 0700, so
// that on a computer where homes are readable by others nobody else can list
// or read the sets, keyed values and credentials they hold.
//
// Folders are made with that mode from the start (never made open and then
// closed, which leaves a moment in between), missing parents included, as the
// XDG base directory rules ask for a missing base folder. A folder that exists
// already is left as it is by make(); tighten() closes one of the program's
// own (never a folder the user or the desktop owns, such as the XDG base
// folders themselves).
//
// May be called from any thread.
class VUKPrivateFolder {
public:
    static constexpr unsigned Mode = 0700;

    // Makes `path` and every missing folder on the way to it with mode 0700.
    // True when a folder (or a link to one) is at the path afterwards.
    static bool make(const QString &path);

    // Gives an existing folder of this user mode 0700 when it lets others
    // (group or anyone) in. A symbolic link, something that is no folder, or a
    // folder of another user is left alone. True when the folder is private
    // now.
    static bool tighten(const QString &path);
};
