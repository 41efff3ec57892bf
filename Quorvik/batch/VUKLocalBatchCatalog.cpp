/*
 * Reads and edits the local catalogue file of one user's project. Nothing is kept between calls
 * but the path: read() and update() each make an empty context, take the path lock, load the file
 * into the context, work on it and clean it up. A missing file and an unreadable one are kept
 * apart throughout: the first can count as empty, the second is an error, and update() also moves
 * it aside.
 */
#include "VUKLocalBatchCatalog.h"

#include "VUKConfigContext.h"
#include "VUKFPathProvider.h"
#include "VUKKeepAside.h"
#include "VUKPathLock.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <memory>

const QString VUKLocalBatchCatalog::ErrorDomain = QStringLiteral("VUKLocalBatchCatalogErrorDomain");
const QString VUKLocalBatchCatalog::KeptAsidePathKey = QStringLiteral("VUKKeptAsidePath");

QString VUKLocalBatchCatalog::fileNameForProject(const QString &projectId)
{
    // Project "12" gives "12_config_local.xml".
    return projectId + QStringLiteral("_config_local.xml");
}

VUKLocalBatchCatalog::VUKLocalBatchCatalog(const QString &userName, const QString &projectId)
{
    // On either early return m_filePath stays empty, so no catalogue path is made from an unusable
    // name.
    if (!VUKFPathProvider::isValidPathComponent(userName) || !VUKFPathProvider::isValidPathComponent(projectId))
        return;
    const QString folder = VUKFPathProvider::projectPathWithUserName(userName, projectId, false);
    if (folder.isEmpty())
        return;
    m_filePath = QDir::cleanPath(folder + u'/' + fileNameForProject(projectId));
}

bool VUKLocalBatchCatalog::hasKeptAsideCopy() const
{
    return isValid() && VUKKeepAside::hasKeptAsideCopy(m_filePath);
}

std::optional<VUKLocalBatchCatalog::Rows> VUKLocalBatchCatalog::read(VUKError *error) const
{
    auto catalog = emptyCatalog(error);
    if (!catalog)
        return std::nullopt;
    const VUKPathLock lock(m_filePath);
    switch (load(*catalog, error)) {
    case Loaded::Failed: return std::nullopt;
    // No file is not an error: the result is a default Rows, while a file that was read gives one
    // whose first member is true, even if it holds no rows.
    case Loaded::Missing: return Rows();
    case Loaded::Read: break;
    }
    // The rows are taken out before cleanup() is called on the context that holds them.
    Rows rows{true, catalog->batches(), catalog->projects()};
    catalog->cleanup();
    return rows;
}

VUKLocalBatchCatalog::Outcome VUKLocalBatchCatalog::update(
    WhenMissing whenMissing, const Edit &edit, VUKError *error) const
{
    auto catalog = emptyCatalog(error);
    if (!catalog)
        return Outcome::Failed;
    // One lock spans load, edit and write. If it were released between them, another holder's
    // change could be written in the meantime and then be overwritten by this one.
    const VUKPathLock lock(m_filePath);
    switch (load(*catalog, error)) {
    // The load must have set the error first, since keepAside() adds to it. The outcome is Failed
    // even when the move succeeds; the next update then finds no file, and whenMissing decides.
    case Loaded::Failed: keepAside(error); return Outcome::Failed;
    case Loaded::Missing:
        // With Skip the edit is not called. Otherwise it gets the empty context, and writing that
        // creates the file.
        if (whenMissing == WhenMissing::Skip)
            return Outcome::Missing;
        break;
    case Loaded::Read: break;
    }
    Outcome outcome = Outcome::Unchanged;
    // The edit's return value decides on the write: after false the file stays as it is, even if
    // the edit changed the context. An empty function counts as no change.
    if (edit && edit(*catalog)) {
        outcome = Outcome::Written;
        VUKError saveError;
        if (!catalog->writeToURL(QUrl::fromLocalFile(m_filePath), true, &saveError)) {
            // Why, underneath: a full disk is the user's to clear.
            VUKSetError(error,
                makeError(
                    NotWritten, QStringLiteral("The catalogue \u201c%1\u201d could not be written.").arg(m_filePath))
                    .setUnderlyingError(saveError));
            outcome = Outcome::Failed;
        }
    }
    catalog->cleanup();
    return outcome;
}

std::unique_ptr<VUKConfigContext> VUKLocalBatchCatalog::emptyCatalog(VUKError *error) const
{
    if (!isValid()) {
        VUKSetError(error, makeError(InvalidName, QStringLiteral("The user name or project id cannot name a folder.")));
        return nullptr;
    }
    auto catalog = VUKConfigContext::initToolConfigContext();
    if (!catalog)
        VUKSetError(error, makeError(NoSchema, QStringLiteral("The catalogue schema resource is missing.")));
    return catalog;
}

VUKLocalBatchCatalog::Loaded VUKLocalBatchCatalog::load(VUKConfigContext &catalog, VUKError *error) const
{
    const QFileInfo file(m_filePath);
    // exists() follows a link and is false when its target is gone. The second test sends such a
    // link on to the read, so it is not reported as Missing.
    if (!file.exists() && !file.isSymLink())
        return Loaded::Missing;
    // A file of another kind is refused too, or pruning would remove the
    // sets' folders because of a catalogue read as empty.
    if (catalog.readFromURL(QUrl::fromLocalFile(m_filePath)))
        return Loaded::Read;
    VUKSetError(
        error, makeError(Unreadable, QStringLiteral("The catalogue \u201c%1\u201d cannot be read.").arg(m_filePath)));
    return Loaded::Failed;
}

void VUKLocalBatchCatalog::keepAside(VUKError *error) const
{
    VUKError keepError;
    // When the move succeeds, the caller's error stays the Unreadable one from load() and only
    // gains the path of the kept copy.
    if (const std::optional<QString> kept = VUKKeepAside::keepAside(m_filePath, &keepError)) {
        if (error)
            error->setUserInfoValue(KeptAsidePathKey, *kept);
        return;
    }
    // The unreadable file stays where it is; nothing was written over it. The
    // chain of errors tells why it could not move, then why it is unreadable.
    if (error)
        keepError.setUnderlyingError(*error);
    // The caller's error is replaced only after it was put under keepError, giving the chain
    // KeepAsideFailed, the reason for the failed move, then Unreadable.
    VUKSetError(error,
        makeError(
            KeepAsideFailed, QStringLiteral("The unreadable catalogue “%1” could not be moved aside.").arg(m_filePath))
            .setUnderlyingError(keepError));
}

VUKError VUKLocalBatchCatalog::makeError(ErrorCode code, const QString &description) const
{
    return VUKError::withDescription(ErrorDomain, code, description)
        .setUserInfoValue(VUKError::FilePathKey, m_filePath);
}
