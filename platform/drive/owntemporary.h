#pragma once
// Temporary files the program makes beside a file it replaces whole in a folder the user
// chose (an IIF file for QuickBooks). A program killed before its temporary takes the file's
// name leaves it there, beside the user's own files; a later writer removes it. Only what the
// program can show it made goes: each temporary is listed in "Temporaries" in the program
// folder while it is written, by its path and by the disk's identity of the file (device and
// inode), under a lock its writer holds until the temporary is gone. A listed temporary whose
// writer no longer holds the lock, and that is still that very file, is removed; a user's file
// that merely looks alike was never listed, and one put in its place later is another file.

#include <QString>

class QFile;

namespace platform {

class OwnTemporary {
public:
    OwnTemporary() = default;
    ~OwnTemporary();   // unlists it
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;

    // Opens `file` as a new temporary beside `target` ("<target>.norva-XXXXXX", never a file
    // that exists), write-only and unbuffered, and lists it. A temporary that cannot be listed
    // (no program folder) is still made, only not listed. False with `error` set to the
    // system's reason when no temporary could be made.
    bool create(const QString& target, QFile& file, QString* error);
    // Unlists the temporary: it took the target's name, or it was removed.
    void release();

private:
    void list(const QString& temporary, int fd);

    int m_listing = -1;   // the open, locked listing; -1 when none
    QString m_listingPath;
};

// Removes every listed temporary whose writer is gone (killed, or ended without removing it),
// with its listing.
void removeOwnLeftovers();

// The folder of the listings.
QString ownTemporariesFolder();

}  // namespace platform
