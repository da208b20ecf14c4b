#pragma once
// A screen's own export read back by its own import: each pair of its export and import
// buttons (the navigator's for the screen's table, "Export to text file" and "Import from text
// file" for a second table of lines) run as a user runs them, every field exported with a
// header line and quotes, the file imported back over the table; afterwards every table of the
// data folder holds the rows it held before, and nothing was refused.
#include "engine/folders.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/rawsqlite.h"
#include "platform/testing/userinput.h"
#include "shell/maint/tabletransfer.h"
#include "shell/maint/tfrmbasemaint.h"
#include "shell/maint/tfrmexportoptions.h"
#include "shell/maint/tfrmimportoptions.h"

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

namespace maint::testing {

// Every row of every table file in `folder`, as text, each table's rows sorted (an import
// over a table gives its rows new row ids, and so maybe another stored order).
inline QMap<QString, QStringList> EveryTablesRows(const QString& folder)
{
    QMap<QString, QStringList> tables;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QStringList rows;
        for (const QVariantList& row : platform::rawRows(QDir(folder).filePath(name), QStringLiteral("1")).rows) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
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
    if (auto* maint = qobject_cast<TfrmBaseMaint*>(screen); maint && usable(maint->btnExport) && usable(maint->btnImport))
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

// Each export and import pair of `screen` exports its table and imports the file back (see
// the top); `dialogs` answers the dialogs and the file boxes. Gives the pairs run.
inline int ExpectExportsImportBackTheSameRows(QWidget* screen, platform::ScriptedDialogs& dialogs)
{
    int run = 0;
    const QTemporaryDir files;
    // the program's own dialogs, whatever the test installed
    TableTransfer* installed = tableTransferSlot().installed();
    installTableTransferDialogs();
    const auto putBack = qScopeGuard([installed] { tableTransferSlot().install(installed); });
    for (const auto& [exportButton, importButton] : TransferButtonsOf(screen)) {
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
        for (auto table = before.cbegin(); table != before.cend(); ++table)
            EXPECT_EQ(after.value(table.key()).join(QLatin1Char('\n')).toStdString(), table.value().join(QLatin1Char('\n')).toStdString())
                << table.key().toStdString() << ": the same rows";
        ++run;
    }
    return run;
}

}  // namespace maint::testing
