/*
 * Lets the user build an ordered list of a table's fields and writes those columns to a text file.
 * FormShow starts from the base form's field lists, strips the columns the open program calls
 * secret and refills the available list; the add handlers then copy names into the selected list.
 * btnExportClick asks for a file, hands folder, table, format and selection to
 * tabletext::exportTable, and closes the dialog as accepted or rejected.
 */
#include "shell/maint/tfrmexportoptions.h"

#include "engine/ecrprg.h"
#include "engine/progress.h"
#include "platform/desktop/dialogservice.h"

#include <QListWidget>
#include <QPushButton>

const QString TfrmExportOptions::kSuccess = QStringLiteral("Table was successfully exported!");
const QString TfrmExportOptions::kFailure = QStringLiteral("There was an error exporting these items.");

TfrmExportOptions::TfrmExportOptions(QWidget* parent)
    : TfrmFieldTransfer(QStringLiteral("Fields In Export"), QStringLiteral("Include Headers"),
                        QStringLiteral("Put Quotes Around Text"), QStringLiteral("E&xport Table"), parent)
{
    connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { lstAvailableDblClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
}

void TfrmExportOptions::FormShow()
{
    // The base form's lists must be in place first, since the code below filters m_fields and
    // m_keys where they are. With no program open the filter is skipped.
    TfrmFieldTransfer::FormShow();
    if (!CurrentEcrPrg)
        return;
    const QStringList secrets = CurrentEcrPrg->SecretColumns();
    const auto secret = [&secrets](const QString& f) { return secrets.contains(f, Qt::CaseInsensitive); };
    m_fields.removeIf(secret);
    m_keys.removeIf(secret);
    // Counted again after the filter: three keys of which one is secret give 2.
    pinnedCount = int(m_keys.size());
    lstAvailable->clear();
    lstAvailable->addItems(m_fields);
    updateButtons();
}

void TfrmExportOptions::btnAddAllClick()
{
    // Copies the text and not the item, so a second press lists the fields twice.
    for (int i = 0; i < lstAvailable->count(); ++i)
        lstSelected->addItem(lstAvailable->item(i)->text());
    updateButtons();
}

void TfrmExportOptions::lstAvailableDblClick()
{
    if (QListWidgetItem* item = lstAvailable->currentItem())
        lstSelected->addItem(item->text());
    updateButtons();
}

void TfrmExportOptions::btnSubAllClick()
{
    // m_fields was filtered in FormShow, so refilling from it brings no secret column back.
    lstSelected->clear();
    lstAvailable->clear();
    lstAvailable->addItems(m_fields);
    updateButtons();
}

void TfrmExportOptions::btnExportClick()
{
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Excel File|*.csv|Text File|*.txt");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("txt");
    const platform::FileDialogResult chosen = platform::dialogService().saveFile(request);
    if (!chosen.accepted || chosen.file().isEmpty())
        return;
    try {
        const int rows = tabletext::rowCount(folder(), tableName());
        std::unique_ptr<IProgress> progress;
        // With 0 or 1 rows the pointer stays null, which is why the step callback tests it.
        if (rows > 1)
            progress = progressService().progress(QStringLiteral("Export"), QStringLiteral("Exporting"), rows);
        tabletext::exportTable(folder(), tableName(), chosen.file(), format(), selectedFields(),
                               [&progress] { if (progress) progress->step(); });
        progress.reset();
        platform::messageDlg(kSuccess, platform::MessageKind::Information, platform::MessageButton::Ok);
        accept();
    } catch (const tabletext::TransferError& e) {
        // progress belongs to the try block, so unwinding has already destroyed it when this
        // message appears.
        platform::messageDlg(kFailure + QStringLiteral("\r\n") + e.message(), platform::MessageKind::Error,
                             platform::MessageButton::Ok);
        reject();
    }
}
