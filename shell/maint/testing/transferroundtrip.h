#pragma once
// A screen's own export read back by its own import: each pair of its export and import
// buttons (the navigator's for the screen's table, "Export to text file" and "Import from text
// file" for a second table of lines) run as a user runs them, every field exported with a
// header line and quotes, the file imported back over the table; afterwards every table of the
// data folder holds the rows it held before, and nothing was refused.
#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/machinecontext.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/userinput.h"
#include "shell/maint/tabletransfer.h"
#include "shell/maint/tfrmbasemaint.h"
#include "shell/maint/tfrmbaseplu.h"
#include "shell/maint/tfrmexportoptions.h"
#include "shell/maint/tfrmimportoptions.h"
#include "shell/maint/testing/everymaintainscreen.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace maint::testing {

// Every row of every table file in `folder`, as text ("Column=value" by the columns' names,
// so a table made again with its columns in another order reads the same), each table's
// rows sorted (an import over a table gives its rows new row ids, and so maybe another
// stored order). An empty value and none read alike, as a box, a text file and a send show
// them; "DtModified", the stamp an import sets on each row it writes, is left out.
inline QMap<QString, QStringList> EveryTablesRows(const QString& folder)
{
    QMap<QString, QStringList> tables;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        const platform::RawRows raw = platform::rawRows(QDir(folder).filePath(name), QStringLiteral("1"));
        QList<int> order;
        for (int c = 0; c < raw.columns.size(); ++c)
            if (raw.columns[c] != QLatin1String("DtModified"))
                order << c;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return raw.columns[a] < raw.columns[b]; });
        QStringList rows;
        for (const QVariantList& row : raw.rows) {
            QStringList values;
            for (int c : order)
                values << raw.columns[c] + QLatin1Char('=') + row.value(c).toString();
            rows << values.join(QLatin1Char('|'));
        }
        std::sort(rows.begin(), rows.end());
        tables.insert(name, rows);
    }
    return tables;
}

// The export and import pairs of `screen` a user can click, by their captions.
inline QList<std::pair<QAbstractButton*, QAbstractButton*>> TransferButtonsOf(QWidget* screen)
{
    QList<std::pair<QAbstractButton*, QAbstractButton*>> pairs;
    const auto usable = [](QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); };
    // the navigator's pair where it moves text files (a logo's screen saves and opens pictures)
    if (auto* maint = qobject_cast<TfrmBaseMaint*>(screen); maint && usable(maint->btnExport) && usable(maint->btnImport)
        && maint->btnExport->toolTip() == QLatin1String("Export text file"))
        pairs.emplaceBack(maint->btnExport, maint->btnImport);
    QAbstractButton* exportLines = nullptr;
    QAbstractButton* importLines = nullptr;
    for (QPushButton* b : screen->findChildren<QPushButton*>()) {
        if (b->text().compare(QStringLiteral("Export to text file"), Qt::CaseInsensitive) == 0)
            exportLines = b;
        if (b->text().compare(QStringLiteral("Import from text file"), Qt::CaseInsensitive) == 0)
            importLines = b;
    }
    if (usable(exportLines) && usable(importLines))
        pairs.emplaceBack(exportLines, importLines);
    return pairs;
}

// A screen whose table is empty gets one row, a new record of its defaults with a key of 1
// where the defaults give none, posted as a post on the screen posts it: an empty file
// exported proves nothing, and "Overwrite/Replace" refuses it rightly. A row the file's own
// check or the PLU screen's data check refuses (a PLU needs more than its defaults) is
// taken away again: the table stays empty, and the screen is named in `empty`. Whether a row
// is there.
inline bool GiveAnEmptyTableARow(QWidget* screen, platform::ScriptedDialogs& dialogs)
{
    auto* maint = qobject_cast<TfrmBaseMaint*>(screen);
    if (!maint || !maint->tblToUse.isOpen() || maint->tblToUse.recordCount() > 0)
        return !maint || maint->tblToUse.recordCount() > 0;
    kit::DataTable& table = maint->tblToUse;
    const qsizetype said = dialogs.messages.size();
    kit::runGuarded([&] {
        table.append();
        if (const platform::IndexDef* primary = table.schema().index(QString()))
            for (const QString& key : primary->fields)
                if (table.value(key).isNull() || table.value(key).toString().isEmpty())
                    table.setValue(key, 1);
        table.post();
    });
    if (table.state() != kit::DataTable::State::Browse)
        kit::runGuarded([&] { table.cancel(); });
    if (table.recordCount() > 0 && CurrentEcrPrg) {
        platform::Table row(table.databaseName(), table.tableName());
        row.open();
        row.first();
        // the file's check, and a PLU screen's own data check, which its closing runs
        auto* plu = qobject_cast<TfrmBasePLU*>(screen);
        bool refused = !CurrentEcrPrg->CheckTableRow(row).isEmpty();
        if (!refused && plu)
            kit::runGuarded([&] { refused = !plu->DataCheck(); });
        if (refused)
            kit::runGuarded([&] { table.remove(); });
    }
    dialogs.messages.resize(said);   // a refusal of the row made up here is no finding
    return table.recordCount() > 0;
}

// Each export and import pair of `screen` exports its table and imports the file back (see
// the top); `dialogs` answers the dialogs and the file boxes. Gives the pairs run.
inline int ExpectExportsImportBackTheSameRows(QWidget* screen, platform::ScriptedDialogs& dialogs,
                                              QStringList* empty = nullptr)
{
    int run = 0;
    const bool rows = GiveAnEmptyTableARow(screen, dialogs);
    if (!rows && empty)
        *empty << QString::fromLatin1(screen->metaObject()->className());
    const QTemporaryDir files;
    // the program's own dialogs, whatever the test installed
    TableTransfer* installed = tableTransferSlot().installed();
    installTableTransferDialogs();
    const auto putBack = qScopeGuard([installed] { tableTransferSlot().install(installed); });
    QList<std::pair<QAbstractButton*, QAbstractButton*>> pairs = TransferButtonsOf(screen);
    auto* maint = qobject_cast<TfrmBaseMaint*>(screen);
    if (maint && !pairs.isEmpty() && pairs.first().first == maint->btnExport) {
        // a table of secrets alone (a secret code) exports no column: nothing to read back
        const QStringList secrets = CurrentEcrPrg ? CurrentEcrPrg->SecretColumns() : QStringList();
        const auto& fields = maint->tblToUse.schema().fields;
        const bool secretsAlone = std::all_of(fields.cbegin(), fields.cend(), [&](const platform::FieldDef& f) {
            return secrets.contains(f.name, Qt::CaseInsensitive);
        });
        if (secretsAlone && empty)
            *empty << QString::fromLatin1(screen->metaObject()->className()) + QStringLiteral(" (secrets alone)");
        if (!rows || secretsAlone)
            pairs.removeFirst();   // an empty table: nothing to read back
    }
    for (const auto& [exportButton, importButton] : pairs) {
        SCOPED_TRACE(importButton->text().toStdString());
        const QString file = files.filePath(QStringLiteral("export%1.txt").arg(run));
        const QString folder = dataPath(QStringLiteral("Polling"));
        const QMap<QString, QStringList> before = EveryTablesRows(folder);
        const qsizetype said = dialogs.messages.size();
        dialogs.answerDialog([](QDialog& d) {
            auto& e = static_cast<TfrmExportOptions&>(d);
            e.FormShow();
            e.btnAddAllClick();
            e.chkHeaders->setChecked(true);
            e.chkQuotes->setChecked(true);
            e.btnExportClick();
            return e.result();
        });
        dialogs.answerFile({true, {file}, 2});
        platform::testing::userClick(exportButton);
        EXPECT_EQ(dialogs.messageTexts().mid(said).join(QLatin1Char('|')).toStdString(),
                  TfrmExportOptions::kSuccess.toStdString());
        dialogs.answerDialog([](QDialog& d) {
            auto& i = static_cast<TfrmImportOptions&>(d);
            i.FormShow();
            i.btnAddAllClick();
            i.chkHeaders->setChecked(true);
            i.chkQuotes->setChecked(true);
            i.rbOverwrite->setChecked(true);
            i.btnImportClick();
            return i.result();
        });
        dialogs.answerFile({true, {file}, 2});
        const qsizetype exported = dialogs.messages.size();
        platform::testing::userClick(importButton);
        EXPECT_EQ(dialogs.messageTexts().mid(exported).join(QLatin1Char('|')).toStdString(), "")
            << "the import refused nothing";
        const QMap<QString, QStringList> after = EveryTablesRows(folder);
        for (auto table = before.cbegin(); table != before.cend(); ++table) {
            // the rows that differ, each as it was and as it came back
            QStringList was = table.value();
            QStringList back = after.value(table.key());
            for (qsizetype i = was.size() - 1; i >= 0; --i)
                if (back.removeOne(was[i]))
                    was.removeAt(i);
            EXPECT_TRUE(was.isEmpty() && back.isEmpty())
                << table.key().toStdString() << ": not the same rows\nwas:\n" << was.join(QLatin1Char('\n')).toStdString()
                << "\ncame back:\n" << back.join(QLatin1Char('\n')).toStdString();
        }
        ++run;
    }
    return run;
}

// The pairs run over every screen of the Maintain page of `form`, and the screens whose lines
// (a second table: a sale's items, a WLU's lines) were exported and imported back too.
struct MaintainRoundTrips {
    int pairs = 0;
    QStringList withLines;
    QStringList empty;   // screens whose table stayed empty (or holds secrets alone), left out
};

// Each screen of the Maintain page of `form` in turn through ExpectExportsImportBackTheSameRows.
inline MaintainRoundTrips ExpectEveryMaintainScreensExportsImportBack(TfrmMainMenu& form,
                                                                       platform::ScriptedDialogs& dialogs)
{
    MaintainRoundTrips trips;
    ForEachMaintainScreen(form, [&](QWidget* screen) {
        if (!screen)
            return;
        auto* maint = qobject_cast<TfrmBaseMaint*>(screen);
        const QList<std::pair<QAbstractButton*, QAbstractButton*>> pairs = TransferButtonsOf(screen);
        const bool lines = std::any_of(pairs.cbegin(), pairs.cend(),
                                       [&](const auto& pair) { return !maint || pair.first != maint->btnExport; });
        const int run = ExpectExportsImportBackTheSameRows(screen, dialogs, &trips.empty);
        trips.pairs += run;
        if (lines && run > 0)
            trips.withLines << QString::fromLatin1(screen->metaObject()->className());
    });
    std::cout << "pairs exported and imported back " << trips.pairs << "; screens left out, their table empty or of secrets alone: "
              << trips.empty.join(QLatin1String(", ")).toStdString() << "\n";
    return trips;
}

// The selected machine's file named `prgName` on the Maintain page ("PLU Sale"), on that
// machine; nothing when the model keeps none.
inline std::unique_ptr<tEcrPrg> FileNamed(const QString& prgName)
{
    if (!CurrentEcr)
        return nullptr;
    for (int index = 0; index < CurrentEcr->ProgramCount(); ++index)
        if (std::unique_ptr<tEcrPrg> prg = CurrentEcr->CreateProgram(index); prg && prg->GetPrgName() == prgName) {
            prg->SetMachine(SelectedMachineContext());
            return prg;
        }
    return nullptr;
}

// A row of `values` by column stored in `table` of `folder`, as it is (the table made first).
inline void StoreRow(const QString& folder, const QString& table, const FieldDefs& fields, const IndexDefs& indexes,
                     const QList<std::pair<const char*, QVariant>>& values)
{
    ASSERT_TRUE(CreateOrRestructureTable(folder, fields, indexes, table)) << LastTableError().toStdString();
    platform::Table rows(folder, table);
    rows.open();
    rows.append();
    for (const auto& [column, value] : values)
        rows.setValue(QLatin1String(column), value);
    rows.post();
}

// A row of `values` stored in the selected machine's file named `prgName` ("Cashier") in
// `folder`.
inline void StoreRowOf(const QString& folder, const QString& prgName, const QList<std::pair<const char*, QVariant>>& values)
{
    const std::unique_ptr<tEcrPrg> prg = FileNamed(prgName);
    ASSERT_TRUE(prg) << "the model keeps no " << prgName.toStdString();
    StoreRow(folder, prg->GetTableName(), prg->GetFieldDefs(), prg->GetIndexDefs(), values);
}

// A PLU, 1234 "MILK" of department 1 at 2.00, stored in the selected machine's file named
// `prgName` ("PLU", "PLU/UPC") in `folder`.
inline void StoreAPlu(const QString& folder, const QString& prgName)
{
    StoreRowOf(folder, prgName,
               {{"PLUCode", 1234.0}, {"Description", QStringLiteral("MILK")}, {"DeptNumber", 1}, {"Price1", 2.0}});
}

// One sale, number 1, of one item (PLU 1234 "MILK" at 2.00, on sale at 1.50), stored in the
// tables of the selected machine's "PLU Sale" file in `folder`: a sale screen with lines to
// export. An item is a PLU picked on the screen; the PLU itself need not be there for this.
inline void StoreASaleOfOneItem(const QString& folder)
{
    const std::unique_ptr<tEcrPrg> sale = FileNamed(QStringLiteral("PLU Sale"));
    ASSERT_TRUE(sale) << "the model keeps no PLU Sale";
    const QDateTime start(QDate(2026, 5, 1), QTime(9, 0));
    StoreRow(folder, sale->GetTableName(), sale->GetFieldDefs(), sale->GetIndexDefs(),
             {{"SaleNumber", 1}, {"Description", QStringLiteral("Sale #1")}, {"StartDate", start.date()},
              {"StartTime", start.time()}, {"EndDate", start.date().addDays(1)}, {"EndTime", start.time()}});
    StoreRow(folder, sale->GetDetailTableName(), sale->GetDetailFieldDefs(), sale->GetDetailIndexDefs(),
             {{"SaleNumber", 1}, {"PluCode", 1234.0}, {"Description", QStringLiteral("MILK")}, {"Price", 2.0},
              {"SalePrice", 1.5}});
}

}  // namespace maint::testing
