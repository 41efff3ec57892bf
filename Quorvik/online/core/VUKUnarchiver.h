#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class VUKError;
class VUKUnarchiverDelegate;

// Unpacks what the keying service sends packed, and reads zip archives.
//
// gzip: the configuration files and dictionaries of a download arrive as one
// gzip member each. inflate() inflates it in zlib's gzip mode (the optional
// header fields are parsed, the CRC-32 and the length of the trailer checked)
// into a device in slices of a fixed size, so the content is never held
// whole; extractFromData() streams it so into the temporary file of a safe
// save of the target file. Anything less than a complete, intact member -- a
// truncated download, a corrupt stream, a result larger than
// MaximumExtractedBytes -- abandons the save, so the file already there stays
// as it was. Bytes after the member are ignored.
//
// zip: a reader over one archive file, reporting to its delegate. Entry names
// come from outside: a name that is absolute, that climbs out of the
// destination with "..", or an entry that is a symbolic link, is refused and
// reported, and nothing is written for it. A failure to write an entry ends
// the work with false.
//
// One object is used on one thread; extractFromData() on any thread.
class VUKUnarchiver {
public:
    // No archive expands beyond this (a decompression bomb is refused).
    static constexpr std::int64_t MaximumExtractedBytes = std::int64_t(512) * 1024 * 1024;

    // Writes the content of the gzip data to `path`; false (and nothing
    // written) for data of 10 bytes or less, data that does not start with
    // the gzip magic and the deflate method, and any stream that does not
    // inflate completely and intact within the cap, or a failed write.
    // `error`: the save's (VUKSafeSave::isFileSystemFailure tells a file the
    // disk refused from data that is no intact member).
    static bool extractFromData(const QByteArray &data, const QString &path, VUKError *error = nullptr);
    // Writes the content of the gzip data to `destination` as it inflates,
    // under the same rules; on false the device may hold part of it (the
    // caller throws it away, as a safe save does).
    static bool inflate(
        const QByteArray &data, QIODevice &destination, std::int64_t maximumBytes = MaximumExtractedBytes);
    // The content of the gzip data under the same rules, in memory (for small
    // members); none on failure.
    static std::optional<QByteArray> inflatedData(
        const QByteArray &data, std::int64_t maximumBytes = MaximumExtractedBytes);
    // The content of the gzip data under the same rules, handed to `sink` in
    // order a slice of at most SliceBytes at a time, so that it is never held
    // whole; false as soon as a rule is broken or the sink answers false (what
    // the sink was handed until then is no content: the destination drops it).
    using Sink = std::function<bool(const char *bytes, qsizetype size)>;
    static constexpr qsizetype SliceBytes = 256 * 1024;
    static bool inflateInSlices(
        const QByteArray &data, const Sink &sink, std::int64_t maximumBytes = MaximumExtractedBytes);

    // A reader of the zip archive at `path`; null when it cannot be opened as one.
    static std::unique_ptr<VUKUnarchiver> unarchiverWithPath(const QString &path);
    ~VUKUnarchiver();
    VUKUnarchiver(const VUKUnarchiver &) = delete;
    VUKUnarchiver &operator=(const VUKUnarchiver &) = delete;

    // Lent; null for none.
    void setDelegate(VUKUnarchiverDelegate *delegate) { m_delegate = delegate; }
    VUKUnarchiverDelegate *delegate() const { return m_delegate; }

    // Extracts every entry below `folder`. False when an entry cannot be
    // reached, opened or read, when a file cannot be written, when an entry is
    // refused for its name or kind, or past the cap; true otherwise, also
    // after the delegate stopped the work.
    bool unarchiveFileTo(const QString &folder);
    // Writes the first entry's content to `path` (replacing the file there);
    // false when the entry cannot be reached or read or the file not written.
    bool extractFirstFileToFile(const QString &path);

    std::int64_t totalNumberOfFiles();
    // The sum of the entries' uncompressed sizes.
    std::int64_t totalNumberOfBytes();

    // False when no archive was open or it did not close cleanly.
    bool close();

    // The path below `folder` at which an entry of this name may be written,
    // or a null string when the name is refused: empty, absolute (also "C:"
    // forms), or with a ".." component; backslashes count as slashes.
    static QString safeDestination(const QString &folder, const QString &entryName);

private:
    // An entry's information and whole name.
    struct Entry;
    enum class EntryResult { Done, Stopped, Failed };

    explicit VUKUnarchiver(void *handle);
    void reportError(int error, const QString &description = {});
    // The current entry's information and whole name; none (reported) on failure.
    std::optional<Entry> currentEntry();
    EntryResult extractCurrentEntry(const QString &folder, std::int64_t &budget);
    // Writes the current entry into a new temporary file in the open folder
    // `folder` and renames it to `fileName` once it was read whole and
    // verified; anything less removes it. `name` is the name the delegate hears.
    EntryResult writeCurrentEntry(
        int folder, const QString &fileName, const Entry &entry, const QString &name, std::int64_t &budget);

    void *m_unzFile = nullptr;
    VUKUnarchiverDelegate *m_delegate = nullptr;
};
