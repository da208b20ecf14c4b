#pragma once
// The archive mode's operations: packing files into a dated zip archive and putting them
// back. Both work through a staging folder so that a table is never copied while it is
// written, an archive is never left half-written under its final name, and a restore
// replaces nothing until every file it brings has been read and checked.

#include "archive/archivecatalog.h"
#include "archive/archivesettings.h"
#include "archive/overwritestate.h"

#include "platform/clock/wallclock.h"
#include "platform/mail/mailmessage.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace archive {

// The two bars of an archive screen: the current file and the whole operation.
class ArchiveMeters {
public:
    virtual ~ArchiveMeters() = default;
    virtual void item(int done, int total) = 0;
    virtual void total(int done, int total) = 0;
};

// Whether an archive operation is running: the scheduler's messages wait for its end
// instead of switching modes under it.
bool ArchiveOperationInProgress();

// Marks an archive operation for its whole length, also when it ends by an exception.
class ArchiveOperation {
public:
    ArchiveOperation();
    ~ArchiveOperation();
    ArchiveOperation(const ArchiveOperation&) = delete;
    ArchiveOperation& operator=(const ArchiveOperation&) = delete;
};

struct ArchiveResult {
    bool ok = false;          // the operation ran to its end (with or without files)
    int count = 0;            // files archived or restored
    QString archivePath;      // the archive written or read
    QString message;          // what the user was told
};

// "<folder>/<type><M_d_yyyy> <h_mm_ss_AM>.zip", e.g. "Setup12_31_2004 3_45_10_PM.zip".
QString archiveFileName(const QString& folder, const QString& typeName, const QDateTime& when);

// Program ids of the PLU and UPC tables in `dataFolder` ("<id>.tEcrPrg...PLU....dat"),
// sorted and unique; the saved copies taken before a receive are left out.
QStringList pluProgramIds(const QString& dataFolder);
// Program ids of the programming tables an archive holds; throws ZipError.
QStringList archiveProgramIds(const QString& archivePath, bool pluOnly);

// Which polls a merge or a delete by date takes: the poll type ("ALL", "X", "Z"), the poll
// area ("ALL", "1" to "5") and the poll days from `from` to `to` (a null date: no limit).
struct PollSelection {
    QString pollType = QStringLiteral("ALL");
    QString pollArea = QStringLiteral("ALL");
    QDate from;
    QDate to;
    bool takes(const QDateTime& pollDate, const QString& type, const QVariant& area) const;
};

// Poll days as the delete messages name them.
QString pollDayText(const QDate& day);

// Finishes or undoes a restore cut short in any folder a restore writes, and tells the user
// once what was done; what a restore stopped while unpacking left staged goes too. The
// program start and every mode switch call it before tables are opened there. Returns what
// the user was told (empty: nothing was left).
QString settleCutShortRestores();

class TdmArchive {
public:
    explicit TdmArchive(const platform::WallClock& clock = systemClock());

    // Packs the files of `folders` matching `masks` into a new archive in `archiveFolder`,
    // stored as "<folder role>/<file name>". Tells the user how many files were saved.
    ArchiveResult ArchiveZip(const QList<FolderRole>& folders, const QString& archiveFolder,
                             const QString& typeName, const QStringList& masks, ArchiveMeters* meters = nullptr);
    // Archives type `item` of the Archive page into its archive folder.
    ArchiveResult ArchiveItem(int item, ArchiveMeters* meters = nullptr);

    // Restores the files of `archiveFile` (asked for when empty) matching mask list i into
    // folder i. A `typeName` checks the archive's name first; `replaceFirst` asks once and
    // removes the files of every folder that match the first list and that the archive does
    // not bring back, when the archive's take their place.
    ArchiveResult RestoreArchive(const QList<FolderRole>& folders, QString archiveFile, const QString& typeName,
                                 const QList<QStringList>& masks, bool replaceFirst, ArchiveMeters* meters = nullptr);
    // Restore page item `item` (one without a screen of its own).
    ArchiveResult RestoreItem(int item, ArchiveMeters* meters = nullptr);

    const OverwriteState& overwrite() const { return m_overwrite; }

    // Archives, restores, merges and deletes read and replace the tables a pending run
    // writes: never both at once. True (and the user told) when one runs.
    static bool refusedWhilePending(ArchiveResult& result);

    // Deletes the communication logs (data folder) or every report table and AllPolls (report
    // folder). A table open in this program stays and is named; success only when all went.
    ArchiveResult DeleteLogFiles();
    ArchiveResult DeleteReportFiles();
    // Deletes the polls `selection` takes with their report rows, each poll in one transaction.
    ArchiveResult DeleteReports(const PollSelection& selection);

    // Appends the polls of a report or all-files archive (asked for when empty) that the
    // current polls lack, under new poll ids, each with its report rows in one transaction.
    ArchiveResult MergeReports(QString archiveFile, const PollSelection& selection, ArchiveMeters* meters = nullptr);
    static QString mergeArea();

    // Packs the files as ArchiveZip does and mails the archive as the mail settings say.
    ArchiveResult ZipForMail(const QList<FolderRole>& folders, const QString& archiveFolder, const QString& typeName,
                             const QStringList& masks, ArchiveMeters* meters = nullptr);
    ArchiveResult MailItem(int item, ArchiveMeters* meters = nullptr);
    // Sends `zipPath` (shown as `zipName`); true when it left or was handed on. Tells the user
    // how it went: through the mail program, when the program has answered (`message` is
    // then empty while the answer is still to come).
    bool SendArchiveMail(const QString& zipPath, const QString& zipName, QString* message = nullptr);

    // The desktop's mail program, which "Current Default E-Mail Client" hands the message to
    // (the shell installs it), as platform::openMailMessage: whether the attachment went with
    // the message, and later whether the program took it.
    using MailClient = std::function<platform::MailHandOff(const platform::MailMessage&, platform::MailVerdict)>;
    void setMailClient(MailClient client) { m_mailClient = std::move(client); }
    // Called after each file a restore moves into place (tests stop the program there).
    void setMoveObserver(std::function<void()> observer) { m_moveObserver = std::move(observer); }
    // The SMTP port; tests point it at a local sink.
    void setSmtpPort(int port) { m_smtpPort = port; }
    static void ClearMergeArea();

private:
    static const platform::WallClock& systemClock();
    // Writes the archive without telling the user anything but an error; a mailed archive
    // carries the user table without passwords.
    ArchiveResult writeArchive(const QList<FolderRole>& folders, const QString& archiveFolder, const QString& typeName,
                               const QStringList& masks, ArchiveMeters* meters, bool forMail);
    int mergePolls(const QString& reports, const QString& area, const PollSelection& selection);
    // The archive folder of Archive or EMail page item `item`; nothing (the user told why)
    // when the settings file cannot be read.
    static std::optional<QString> itemFolder(int item, ArchiveResult& result);
    // `whenRefused` runs when the mail program did not take the message, at once or later.
    bool sendMail(const MailSettings& settings, const QString& zipPath, const QString& zipName, QString* message,
                  const std::function<void()>& whenRefused = {});
    const platform::WallClock& m_clock;
    OverwriteState m_overwrite;
    MailClient m_mailClient;
    std::function<void()> m_moveObserver;
    int m_smtpPort = 25;
};

}  // namespace archive
