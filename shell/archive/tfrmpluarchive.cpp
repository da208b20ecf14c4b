/*
 * Archives the PLU and UPC tables of program ids through the shared TdmArchive. FormShow fills the
 * list with the ids found in the data folder; each button then turns its choice of ids into file
 * masks, and archiveMasks makes the one archive call both share.
 */
#include "shell/archive/tfrmpluarchive.h"

#include "shell/archive/programidlist.h"

#include "engine/folders.h"
#include "platform/desktop/dialogservice.h"

#include <QListWidget>
#include <QPushButton>

TfrmPLUArchive::TfrmPLUArchive(QWidget* parent, archive::TdmArchive& dm)
    : TfrmBaseArchive(parent, QStringLiteral("Archive - PLU/UPC Files"),
                      QStringLiteral("Allows you to Archive PLU and UPC program files for individual Program Ids. "
                                     "Please make selections in the listbox and click Archive Selected or click "
                                     "Archive All.")),
      m_dm(dm)
{
    const ProgramIdPanel panel =
        addProgramIdPanel(this, body(), QStringLiteral("Archive Selected"), QStringLiteral("Archive All"));
    lstProgramIds = panel.list;
    QPushButton* archiveSelected = panel.first;
    QPushButton* archiveAll = panel.second;
    connect(archiveSelected, &QPushButton::clicked, this, [this] { btnArchiveClick(); });
    connect(archiveAll, &QPushButton::clicked, this, [this] { btnArchiveAllClick(); });
}

void TfrmPLUArchive::FormShow()
{
    fillProgramIds(lstProgramIds, archive::pluProgramIds(dataPath(QStringLiteral("Polling"))));
    if (lstProgramIds->count() == 0)
        platform::showMessage(QStringLiteral("The current data directory does not contain any PLU/UPC files."));
}

void TfrmPLUArchive::archiveMasks(const QStringList& masks)
{
    // The lambda holds masks by reference, so it has to run before this method returns.
    runOperation([&] {
        m_dm.ArchiveZip({archive::FolderRole::Data}, archive::archiveFolderFor(QStringLiteral("PLU")),
                        QStringLiteral("PLU"), masks, this);
    });
}

void TfrmPLUArchive::btnArchiveClick()
{
    archiveMasks(pluMasks(checkedProgramIds(lstProgramIds)));
}

void TfrmPLUArchive::btnArchiveAllClick()
{
    // The wildcard takes the place of a program id, so the checks in the list play no part here.
    archiveMasks(pluMasks({QStringLiteral("*")}));
}
