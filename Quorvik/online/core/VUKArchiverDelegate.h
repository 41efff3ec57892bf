#pragma once

#include <QString>

#include <cstdint>

class VUKArchiver;

// What a zip writer tells its owner while it adds files. The defaults do
// nothing. Setting `shouldStop` to true ends the writing of the current file.
class VUKArchiverDelegate {
public:
    virtual ~VUKArchiverDelegate() = default;

    // A minizip or system error number with the text shown for it.
    virtual void archiverDidRaiseError(VUKArchiver &archiver, int error, const QString &description)
    {
        (void)archiver, (void)error, (void)description;
    }
    // After each chunk: the bytes of the source file written so far.
    virtual void archiverArchivingFileWithPath(
        VUKArchiver &archiver, const QString &path, std::int64_t handledBytes, bool &shouldStop)
    {
        (void)archiver, (void)path, (void)handledBytes, (void)shouldStop;
    }
};
