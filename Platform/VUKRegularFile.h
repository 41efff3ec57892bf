#pragma once

#include <QString>

class QFile;

// Opening a file the user's work lives in for reading only when it is a
// regular file. Opening a named pipe waits until something writes to it, and
// a device or a socket is no document: such a path is reported as unreadable
// at once. The type is checked on what was opened, so nothing can swap the
// path in between.
//
//     QFile file(path);
//     if (!VUKRegularFile::open(file, &reason))
//         return false; // reason says why
class VUKRegularFile {
public:
    // Opens `file` (its name set) read-only, following links; false, with
    // the file closed and `reason` saying why, when it cannot be opened or is
    // no regular file.
    static bool open(QFile &file, QString *reason = nullptr);
};
