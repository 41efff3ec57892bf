#pragma once

#include <QString>

#include <cstdint>

class VUKUnarchiver;

// What a zip reader tells its owner while it extracts. Every operation has a
// default that does nothing (and keeps the entry's name), so a delegate
// overrides only what it wants to hear. Setting `shouldStop` to true ends the
// work after the current step.
class VUKUnarchiverDelegate {
public:
    virtual ~VUKUnarchiverDelegate() = default;

    // A minizip or system error number with the text shown for it.
    virtual void unarchiverDidRaiseError(VUKUnarchiver &unarchiver, int error, const QString &description)
    {
        (void)unarchiver, (void)error, (void)description;
    }
    // The name under which the entry is extracted.
    virtual QString correctedNameForUnarchiver(VUKUnarchiver &unarchiver, const QString &fileName)
    {
        (void)unarchiver;
        return fileName;
    }
    virtual void unarchiverWillUnarchiveFileTo(VUKUnarchiver &unarchiver, const QString &name, bool &shouldStop)
    {
        (void)unarchiver, (void)name, (void)shouldStop;
    }
    // After each chunk: the bytes of the entry written so far.
    virtual void unarchiverUnarchivingFileTo(
        VUKUnarchiver &unarchiver, const QString &name, std::int64_t handledBytes, bool &shouldStop)
    {
        (void)unarchiver, (void)name, (void)handledBytes, (void)shouldStop;
    }
    virtual void unarchiverDidUnarchiveFileTo(VUKUnarchiver &unarchiver, const QString &name, bool &shouldStop)
    {
        (void)unarchiver, (void)name, (void)shouldStop;
    }
};
