#pragma once
// Temporary files the program makes beside a file it replaces whole in a folder the user
// chose (an IIF file for QuickBooks). A program killed before its temporary takes the file's
// name leaves it there, beside the user's own files; the next writer removes it, whatever the
// moment of the kill. Only what the program can show it made goes. Each temporary is listed
// in "Temporaries" in the program folder, under a lock its writer holds until the temporary
// is gone: by its path before it is made, then by the disk's identity of the file (device and
// inode) as soon as it is. A listed temporary whose writer no longer holds the lock is
// removed when it is still that very file; one whose writer was killed before listing its
// identity, when it is still as it was made (empty, the user's own, named as ours are). A
// user's file that merely looks alike was never listed, and one put in a leftover's place
// later is another file.

#include "platform/drive/fileidentity.h"

#include <QString>

class QFile;

namespace platform {

// The moments of a listed write, where a test stops a writer as a kill would: the name
// listed, the temporary made, its identity listed, the temporary whole on the disk (also of a
// write through a temporary of a fixed name), and the temporary in the target's place.
enum class WriteStep { NameListed, Made, Listed, Whole, Renamed };
// From now on `hook` runs at each step (null: nothing does).
void setWriteStepHook(void (*hook)(WriteStep));
void reachedWriteStep(WriteStep step);

class OwnTemporary {
public:
    OwnTemporary() = default;
    ~OwnTemporary();   // unlists it
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;

    // Opens `file` as a new temporary beside `target` ("<target>.norva-XXXXXX", never a file
    // that exists), write-only and unbuffered, listed before it is made. A temporary that
    // cannot be listed (no program folder) is still made, only not listed. False with `error`
    // set to the system's reason when no temporary could be made.
    bool create(const QString& target, QFile& file, QString* error);
    // Unlists the temporary: it took the target's name, or it was removed.
    void release();

private:
    void listName(const QString& temporary);
    void listIdentity(int fd);

    int m_listing = -1;   // the open, locked listing; -1 when none
    QString m_listingPath;
};

// Removes every listed temporary whose writer is gone (killed, or ended without removing it),
// with its listing.
void removeOwnLeftovers();

// The folder of the listings.
QString ownTemporariesFolder();

}  // namespace platform
