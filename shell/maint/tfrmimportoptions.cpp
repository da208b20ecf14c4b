/*
 * Imports a text file into a table, with the user choosing the column order and what happens to
 * existing rows. Opening the form moves the key fields to the head of the selected list, and the
 * remaining fields are added from there. btnImportClick counts the file's lines, takes the per-row
 * rules of the open program from ProgramImportOptions, lays the dialog's own choices over them and
 * runs tabletext::importTable. A failure reported as a TransferError is shown and closes the
 * dialog as rejected.
 */
#include "shell/maint/tfrmimportoptions.h"

#include "engine/ecrprg.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QString TfrmImportOptions::kUnreadable = QStringLiteral("There was an error importing the file.");

TfrmImportOptions::TfrmImportOptions(QWidget* parent)
    : TfrmFieldTransfer(QStringLiteral("Fields To Import"), QStringLiteral("File has Headers"),
                        QStringLiteral("Text has quotes"), QStringLiteral("Import File"), parent)
{
    auto* rgpOptions = new QGroupBox(QStringLiteral(" Import Options "), this);
    auto* options = new QVBoxLayout(rgpOptions);
    rbOverwrite = new QRadioButton(QStringLiteral("Overwrite/Replace"), rgpOptions);
    rbAppendSkip = new QRadioButton(QStringLiteral("Append w. Skip"), rgpOptions);
    rbAppendUpdate = new QRadioButton(QStringLiteral("Append w. Update"), rgpOptions);
    auto* group = new QButtonGroup(rgpOptions);
    for (QRadioButton* b : {rbOverwrite, rbAppendSkip, rbAppendUpdate}) {
        group->addButton(b);
        options->addWidget(b);
    }
    rbOverwrite->setChecked(true);
    // The cast is unchecked: it relies on the base form having a QVBoxLayout, and index 2 on at
    // least two entries standing above the box.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, rgpOptions);
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
}

void TfrmImportOptions::FormShow()
{
    TfrmFieldTransfer::FormShow();
    // Must follow the base call, because it builds both lists from m_fields and m_keys.
    btnSubAllClick();
}

void TfrmImportOptions::btnAddAllClick()
{
    // The items themselves move: a taken item is ours, so handing it on leaves nothing behind.
    while (lstAvailable->count() > 0)
        lstSelected->addItem(lstAvailable->takeItem(0));
    updateButtons();
}

void TfrmImportOptions::btnSubAllClick()
{
    lstAvailable->clear();
    lstSelected->clear();
    lstAvailable->addItems(m_fields);
    for (const QString& key : m_keys) {
        // MatchFixedString compares whole texts without regard to case, so a key spelled
        // differently in m_fields is still found. With fields A, B, C and key c, the available
        // list keeps A and B and the selected list gets c.
        const QList<QListWidgetItem*> found = lstAvailable->findItems(key, Qt::MatchFixedString);
        // takeItem hands over ownership, so the item has to be deleted here; the key goes in as a
        // new item below.
        if (!found.isEmpty())
            delete lstAvailable->takeItem(lstAvailable->row(found.first()));
        lstSelected->addItem(key);
    }
    updateButtons();
}

tabletext::ImportMode TfrmImportOptions::importMode() const
{
    if (rbAppendSkip->isChecked())
        return tabletext::ImportMode::AppendSkip;
    if (rbAppendUpdate->isChecked())
        return tabletext::ImportMode::AppendUpdate;
    return tabletext::ImportMode::OverwriteReplace;
}

void TfrmImportOptions::btnImportClick()
{
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Excel File|*.csv|Text File|*.txt");
    request.filterIndex = 2;
    const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
    if (!chosen.accepted || chosen.file().isEmpty())
        return;
    int lines = 0;
    try {
        // Counting first finds an unreadable file before a progress display exists, and gives that
        // display its total.
        lines = tabletext::lineCount(chosen.file());
    } catch (const tabletext::TransferError&) {
        platform::messageDlg(kUnreadable, platform::MessageKind::Error, platform::MessageButton::Ok);
        reject();
        return;
    }
    // The program's rules come first and the dialog's settings are then written into the same
    // object; the reverse order would lose the settings.
    tabletext::ImportOptions options = ProgramImportOptions(CurrentEcrPrg.get(), tableName());
    options.format = format();
    options.columns = selectedFields();
    options.mode = importMode();
    auto progress = progressService().progress(QStringLiteral("Import"), QStringLiteral("Importing"), lines);
    // Holds progress by reference, so it must not be reset until importTable has returned or
    // thrown.
    options.step = [&progress] { progress->step(); };
    try {
        tabletext::importTable(folder(), tableName(), chosen.file(), options);
        progress.reset();
        accept();
    } catch (const tabletext::TransferError& e) {
        // Declared outside the try block, progress is still alive here and is closed before the
        // message goes up.
        progress.reset();
        platform::messageDlg(kUnreadable + QStringLiteral("\r\n") + e.message(), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
        reject();
    }
}

tabletext::ImportOptions ProgramImportOptions(tEcrPrg* prg)
{
    tabletext::ImportOptions options;
    if (!prg)
        return options;
    // Both callbacks keep the raw prg pointer, so the program must outlive the returned options.
    if (prg->DefaultsPerRecord())
        options.newRowDefaults = [prg](platform::Table& table) { prg->InsertDefaults(table); };
    // An empty string from CheckTableRow means the row passes; other text becomes the message of
    // the thrown error.
    options.checkRow = [prg](const platform::Table& table) {
        if (const QString fault = prg->CheckTableRow(table); !fault.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, fault);
    };
    return options;
}

tabletext::ImportOptions ProgramImportOptions(tEcrPrg* prg, const QString& tableName)
{
    bool lines = false;
    try {   // a screen with no machine selected has no file of a register
        const QString detail = prg ? prg->GetDetailTableName() : QString();
        // If the detail name can't be had, lines stays false and the program's rules apply. A
        // match that differs in case still counts as the detail table.
        lines = !detail.isEmpty() && tableName.compare(detail, Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
    }
    return ProgramImportOptions(lines ? nullptr : prg);
}
