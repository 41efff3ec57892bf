#pragma once

#include <QString>

// The one place that names the folders of the application's data. The
// application folder is the user's data folder (QStandardPaths'
// GenericDataLocation) followed by the bundle name:
//
//   <application>/Projects/<project id>/<user name>/{Batches,Images}
//   <application>/Dictionaries                      downloaded dictionaries
//   <application>/HTML/<user name>/<language>/{css,images}
//
// Every folder is created, with its missing parents, when it is asked for,
// readable by the user alone (mode 0700, VUKPrivateFolder); a folder that
// cannot be made is still answered and the caller's later file operation
// fails. The shipped dictionaries and the temporary folder are not
// created.
//
// User names and project ids come from the service and from files: each must
// be a valid path component (isValidPathComponent()), otherwise the folder
// built from it is answered as a null string and nothing is created.
//
// All operations may be called from any thread.
class VUKFPathProvider {
public:
    // Not empty, not "." or "..", and no "/", "\" or NUL.
    static bool isValidPathComponent(const QString &component);

    static QString applicationPath();
    static QString projectsRootPath();
    // The folder is created whatever `createDir` says.
    static QString projectPathWithUserName(const QString &userName, const QString &prjId, bool createDir);
    static QString projectPathWithUserName(const QString &userName, const QString &prjId);
    static QString batchPathForProjectId(const QString &prjId, const QString &userName);
    static QString imagePathWithUserName(const QString &userName, const QString &prjId);
    static QString userDictionaryPath();
    // Also creates the language folder's "css" and "images".
    static QString htmlPathForUserName(const QString &userName);
    // The dictionaries shipped in the resource folder.
    static QString dictionaryPath();

    // The per-user temporary folder: $XDG_RUNTIME_DIR/<bundle identifier> when
    // that folder is the user's own, otherwise the system temporary folder and
    // "<bundle identifier>-<user id>". Never created here.
    static QString temporaryPath();
    // Creates the temporary folder with mode 0700, or checks that an existing
    // one is a real folder owned by this user (and makes it private); false
    // when it cannot be made or belongs to someone else.
    static bool createTemporaryPath();
    // Removes the temporary folder with its contents, when it is this user's.
    static bool removeTemporaryPath();

    // The per-user folder of the socket a second start reaches the running
    // program through (VUKSingleInstance; the lock itself is in the
    // application folder): the temporary folder's path followed by
    // ".instance". Unlike the temporary folder it is not removed at quit, so
    // that a program still ending answers to the last. Never created here.
    static QString instancePath();
    // Creates it as createTemporaryPath() creates the temporary folder.
    static bool createInstancePath();

    // Whether `path` names an entry strictly inside the application folder
    // (after resolving symbolic links in the folders leading to it).
    static bool isInsideApplicationPath(const QString &path);
    // Removes a file, a symbolic link (not what it points to) or a folder with
    // its contents, only when it lies strictly inside the application folder.
    // True when the entry is gone.
    static bool removeItemInsideApplicationPath(const QString &path);

private:
    static QString subfolder(const QString &parent, const QString &component);
};
