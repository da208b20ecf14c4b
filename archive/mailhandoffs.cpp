/*
 * Keeps one small text file per mail hand-off, holding the archive's path and its shown name, so
 * that an answer can be matched to its archive after a restart. noteMailHandOff writes the note
 * and enters it in a set held in memory, and dropMailHandOff takes both away again.
 * settleMailHandOffs works on the notes that lie on disk but are not in that set. A note's file
 * name also gives the names of its answer and helper files.
 */
#include "archive/mailhandoffs.h"

#include "platform/desktop/dialogservice.h"
#include "platform/mail/mailmessage.h"
#include "platform/home/programfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

namespace archive {

namespace {

constexpr char kNoteSuffix[] = ".mailing";

QString answerFileOf(const QString& note)
{
    // The last eight characters are cut unchecked, so the path must end in the suffix: "a.mailing"
    // gives "a.answer".
    return note.chopped(int(qstrlen(kNoteSuffix))) + QStringLiteral(".answer");
}

// The hand-offs this run noted and still waits for: their answer is told here when it comes,
// so a settling meanwhile (a mode switch just as the answer is written) leaves them alone and
// nothing is told twice.
QSet<QString>& awaitedHere()
{
    static QSet<QString> notes;
    return notes;
}

void removeNoteFiles(const QString& note)
{
    const QString answer = answerFileOf(note);
    // The note goes last, since settling finds the other files only through it.
    for (const QString& file : {answer + QStringLiteral(".part"), answer + QStringLiteral(".pid"), answer, note})
        QFile::remove(file);
}

}  // namespace

QString mailHandOffsFolder()
{
    return platform::programFolder() + QStringLiteral("/MailHandOffs");
}

MailHandOffNote noteMailHandOff(const QString& zipPath, const QString& zipName)
{
    const QString folder = mailHandOffsFolder();
    const QString note =
        folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1String(kNoteSuffix);
    // QSaveFile puts the note in place only at commit, so settling cannot read a half-written one.
    QSaveFile file(note);
    // The folder must exist before the open. A step that fails ends in an empty note, which
    // dropMailHandOff ignores.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write((zipPath + QLatin1Char('\n') + zipName + QLatin1Char('\n')).toUtf8()) < 0 || !file.commit()) {
        qWarning().noquote() << "The hand-off of" << zipPath << "to the mail program is not noted:" << file.errorString();
        return {};
    }
    awaitedHere().insert(note);
    return {note, answerFileOf(note)};
}

void dropMailHandOff(const MailHandOffNote& note)
{
    if (note.note.isEmpty())
        return;
    awaitedHere().remove(note.note);
    removeNoteFiles(note.note);
    // rmdir removes only an empty folder, so the files of other hand-offs keep it.
    QDir().rmdir(mailHandOffsFolder());   // gone while nothing is noted
}

QString settleMailHandOffs()
{
    const QDir folder(mailHandOffsFolder());
    if (!folder.exists())
        return {};
    QStringList told;
    for (const QString& name : folder.entryList({QStringLiteral("*") + QLatin1String(kNoteSuffix)}, QDir::Files, QDir::Name)) {
        const QString note = folder.filePath(name);
        if (awaitedHere().contains(note))
            continue;
        QFile file(note);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        file.close();
        const QString zipPath = lines.value(0);
        // value() gives an empty string for a missing line, so a note without a name falls back to
        // the archive's file name.
        const QString zipName = lines.value(1).isEmpty() ? QFileInfo(zipPath).fileName() : lines.value(1);
        const platform::MailAnswer answer =
            platform::readMailAnswer(answerFileOf(note), zipPath, QFileInfo(note).lastModified().toUTC());
        if (answer.state == platform::MailAnswer::Pending)
            continue;
        const QString start =
            QStringLiteral("The message for %1, handed to your mail program before norvapoll was last closed, ").arg(zipName);
        // An archive that is already gone counts as deleted. A message that was taken matches none
        // of these branches and adds no text.
        if (answer.state == platform::MailAnswer::Lost)
            told << start + QStringLiteral("got no answer: %1. The archive %2 was kept: attach it to a message yourself, "
                                           "or delete it.")
                                .arg(answer.why, QDir::toNativeSeparators(zipPath));
        else if (!answer.taken && (!QFile::exists(zipPath) || QFile::remove(zipPath)))
            told << start + QStringLiteral("was not taken by a mail program: %1. The archive made for it was deleted.")
                                .arg(answer.why);
        else if (!answer.taken)
            told << start + QStringLiteral("was not taken by a mail program: %1. The archive %2 made for it could not be "
                                           "deleted.")
                                .arg(answer.why, QDir::toNativeSeparators(zipPath));
        // The note goes even when its archive could not be deleted, so the user hears of it once
        // and not at each start.
        removeNoteFiles(note);
    }
    QDir().rmdir(folder.path());
    const QString text = told.join(QStringLiteral("\n"));
    if (!text.isEmpty())
        platform::showMessage(text);
    return text;
}

}  // namespace archive
