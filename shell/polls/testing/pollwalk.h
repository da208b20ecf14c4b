#pragma once
// A user's walk over one stored poll in the poll browser, as the buttons take it: Show Report,
// Print (to the PDF file the test's printer setup names), Export, Show Graph where the report
// has a graph, and the "S" consolidation of the polls of its day, machine number and store.
// What went wrong comes back in words; nothing when every step did what a user expects.
#include "engine/ecrrpt.h"
#include "engine/folders.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/table/table.h"
#include "shell/kit/dbgrid.h"
#include "shell/polls/tfrmallpolls.h"
#include "shell/polls/tfrmbaseconsoptions.h"
#include "shell/report/reportpreview.h"
#include "shell/report/tfrmbasegraph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace pollstest {

struct PollWalk {
    QString pdf;          // where the printer setup prints
    QString exportFile;   // what the user names in the save dialog
    bool figures = true;  // false: a reset that keeps only its poll shows, prints and sums nothing
    QString graphTitle;   // the graph window's caption, when the report has a graph
};

// The browser's cursor and selection on poll `pollId` alone, as a click on its row leaves them.
inline void SelectPoll(TfrmAllPolls& browser, int pollId)
{
    browser.tblToUse.refresh();
    browser.grdData->unselectAll();
    kit::DbTableModel* model = browser.grdData->tableModel();
    model->totalRows();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->value(row, "PollId").toInt() == pollId) {
            browser.grdData->selectionModel()->select(model->index(row, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
            browser.tblToUse.locate({"PollId"}, {pollId});
        }
}

inline QStringList WalkPoll(TfrmAllPolls& browser, int pollId, const tEcrRpt& report, const PollWalk& walk)
{
    QStringList faults;
    platform::ScriptedDialogs user;   // this walk's answers and messages
    platform::ScopedDialogService answering{user};
    const auto capturePreview = [&user](QStringList& into) {
        user.answerDialog([&into](QDialog& d) {
            if (auto* preview = qobject_cast<ReportPreview*>(&d))
                for (int p = 0; p < preview->document().pageCount(); ++p)
                    into << preview->document().texts(p);
            return int(QDialog::Accepted);
        });
    };

    SelectPoll(browser, pollId);
    QStringList shown;
    if (walk.figures)
        capturePreview(shown);
    browser.btnPreviewClick();
    if (shown.isEmpty() == walk.figures)
        faults << QStringLiteral("Show Report showed %1").arg(shown.isEmpty() ? "nothing" : "a report");

    QFile::remove(walk.pdf);
    browser.btnPrintClick();
    if (QFile::exists(walk.pdf) != walk.figures)
        faults << QStringLiteral("Print to PDF printed %1").arg(walk.figures ? "nothing" : "a report");

    QFile::remove(walk.exportFile);
    user.answerFile({true, {walk.exportFile}, 2});
    browser.btnExportClick();
    if (!QFile::exists(walk.exportFile))
        faults << QStringLiteral("Export wrote no file");

    if (!walk.graphTitle.isEmpty()) {
        QString caption;
        user.answerDialog([&caption](QDialog& d) {
            if (qobject_cast<TfrmBaseGraph*>(&d))
                caption = d.windowTitle();
            return int(QDialog::Accepted);
        });
        browser.btnGraphClick();
        if (caption != walk.graphTitle)
            faults << QStringLiteral("Show Graph showed \"%1\"").arg(caption);
    }

    if (report.CanConsolidate() && walk.figures) {
        platform::Table polls(reportPath(QStringLiteral("Polling")), QStringLiteral("AllPolls"));
        polls.open();
        polls.setFilter(platform::Filter::eq(QStringLiteral("PollId"), pollId));
        polls.first();
        const QDate day = polls.value(QStringLiteral("PollDate")).toDate();
        const QString machine = polls.value(QStringLiteral("MachineNumber")).toString();
        const QString store = polls.value(QStringLiteral("StoreNumber")).toString();
        user.answerDialog([=](QDialog& d) {
            auto& c = static_cast<TfrmBaseConsOptions&>(d);
            c.dtStart->setDate(day);
            c.dtEnd->setDate(day);
            c.edtFromReg->setText(machine);
            c.edtToReg->setText(machine);
            c.edtFromStore->setText(store);
            c.edtToStore->setText(store);
            c.cboType->setCurrentText(QStringLiteral("ALL"));
            c.chkExport->setChecked(false);
            c.btnOKClick();
            return c.result();
        });
        QStringList consolidated;
        capturePreview(consolidated);
        SelectPoll(browser, pollId);
        browser.btnConsolidateClick();
        if (consolidated.isEmpty())
            faults << QStringLiteral("the consolidation showed nothing");
    }

    for (const QString& text : user.messageTexts())
        faults << QStringLiteral("said \"%1\"").arg(text);
    if (!user.allAnswersUsed())
        faults << QStringLiteral("a window the user expected did not open");
    return faults;
}

}  // namespace pollstest
