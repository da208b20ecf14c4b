#pragma once
// Archives handed to the desktop's mail program. Its answer comes when the desktop's opener
// ends, which may be after norvapoll was closed. Each hand-off of an archive made for the mail
// is noted first (the archive, and the file the opener's answer is written into whoever waits
// for it), so that the next start, or the next mode switch, tells a refusal and deletes the
// archive made for it, as it is told and deleted when norvapoll still runs.

#include <QString>

namespace archive {

struct MailHandOffNote {
    QString note;         // empty: not noted
    QString answerFile;   // where the opener writes its answer
};

// Notes the hand-off of `zipPath` (shown as `zipName`) before it is made. A note that cannot
// be written is warned of and left out: the hand-off goes on, its answer told only while
// norvapoll runs.
MailHandOffNote noteMailHandOff(const QString& zipPath, const QString& zipName);
// The answer came while norvapoll ran and was told: the note goes, with its answer.
void dropMailHandOff(const MailHandOffNote& note);
// What hand-offs of an earlier run answered since: a refusal is told, naming the archive and
// why, and the archive made for it deleted; one taken goes silently (the archive stays, as
// the mail program may read it later); one whose opener was stopped before it answered is
// told, the archive kept for the user. Hand-offs still waiting stay noted, and so do those
// this run made and still waits for: it tells them itself when their answer comes. Returns
// what the user was told (empty: nothing).
QString settleMailHandOffs();

// "<program folder>/MailHandOffs".
QString mailHandOffsFolder();

}  // namespace archive
