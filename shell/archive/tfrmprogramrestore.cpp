/*
 * Restores tables of chosen program ids from an archive the user picks. btnGetFileListClick has to
 * come first: it remembers the archive in m_archive and lists the ids found in it. btnRestoreClick
 * turns the checked ids into file masks and restores the matching files from that archive to the
 * data folder. The two final classes differ only in their texts and in m_pluOnly, which steers the
 * file dialog, the listing and the masks.
 */
#include "shell/archive/tfrmprogramrestore.h"

#include "archive/archivecatalog.h"
#include "archive/zipfile.h"
#include "shell/archive/programidlist.h"

#include "platform/desktop/dialogservice.h"

#include <QListWidget>
#include <QPushButton>

TfrmProgramRestore::TfrmProgramRestore(QWidget* parent, archive::TdmArchive& dm, bool pluOnly, const QString& heading,
                                       const QString& message)
    : TfrmMainRestore(parent, heading, message), m_dm(dm), m_pluOnly(pluOnly)
{
    const ProgramIdPanel panel =
        addProgramIdPanel(this, body(), QStringLiteral("&Get File List"), QStringLiteral("Restore Files"));
    lstProgramIds = panel.list;
    QPushButton* getList = panel.first;
    QPushButton* restore = panel.second;
    connect(getList, &QPushButton::clicked, this, [this] { btnGetFileListClick(); });
    connect(restore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
}

void TfrmProgramRestore::btnGetFileListClick()
{
    // Cleared before the dialog opens, so a cancelled choice or an unreadable archive leaves an
    // empty list, not ids from an earlier archive.
    lstProgramIds->clear();
    platform::FileDialogRequest request;
    request.filter = m_pluOnly ? archive::archiveFilter(QStringLiteral("PLU")) : archive::programArchiveFilter();
    request.filterIndex = 1;
    request.folder = archive::archiveFolderFor(m_pluOnly ? QStringLiteral("PLU") : QStringLiteral("Programs"));
    const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
    if (!chosen.accepted || chosen.file().isEmpty())
        return;
    m_archive = chosen.file();
    QStringList ids;
    try {
        // Only ZipError becomes the message below; any other exception leaves this method. An
        // archive that can be read but holds no ids takes the other path, with its own message
        // further down.
        ids = archive::archiveProgramIds(m_archive, m_pluOnly);
    } catch (const archive::ZipError&) {
        platform::showMessage(
            QStringLiteral("File name does not conform to specified naming conventions. Please select another file."));
        return;
    }
    fillProgramIds(lstProgramIds, ids);
    if (ids.isEmpty())
        platform::showMessage(QStringLiteral("The selected archive did not contain any program files."));
}

void TfrmProgramRestore::btnRestoreClick()
{
    const QStringList ids = checkedProgramIds(lstProgramIds);
    QStringList masks;
    if (m_pluOnly) {
        masks = pluMasks(ids);
    } else {
        // Id 12, for example, gives 12.tEcrPrg*.*, which takes in that id's tables whose names
        // begin with tEcrPrg.
        for (const QString& id : ids)
            masks << id + QStringLiteral(".tEcrPrg*.*");
    }
    runOperation([&] {
        m_dm.RestoreArchive({archive::FolderRole::Data}, m_archive, QString(), {masks}, false, this);
    });
}

// Passing false for pluOnly offers program archives in the dialog and restores by the tEcrPrg
// masks.
TfrmSelectRestore::TfrmSelectRestore(QWidget* parent, archive::TdmArchive& dm)
    : TfrmProgramRestore(parent, dm, false, QStringLiteral("Restore - Select Program Files"),
                         QStringLiteral("This option will generate a list of all available programs from previously "
                                        "created All Program and All Files archives. Click the Get File List button "
                                        "to populate the selection list. Click the Restore Files Button to restore "
                                        "the chosen files to the selected Norva Polling data directory."))
{
}

// Passing true limits the dialog, the listing and the masks to PLU archives and their tables.
TfrmPLURestore::TfrmPLURestore(QWidget* parent, archive::TdmArchive& dm)
    : TfrmProgramRestore(parent, dm, true, QStringLiteral("Restore - PLU/UPC Files"),
                         QStringLiteral("This option restores PLU/UPC Files data to the selected Norva Polling data "
                                        "directory. Click the Get File List button to populate the selection list. "
                                        "Click the Restore Files Button to restore the chosen files to the selected "
                                        "Norva Polling data directory."))
{
}
