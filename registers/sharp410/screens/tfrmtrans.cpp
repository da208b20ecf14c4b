/*
 * Chooses, row by row, which amount the transaction report prints for grand totals. bindLookup
 * sets the poll to look in and opens the second table; the report hooks then use both for each
 * row, so the binding has to come before the printing.
 */
#include "registers/sharp410/screens/tfrmtrans.h"

#include "engine/folders.h"
#include "platform/table/table.h"
#include "registers/sharp410/reports/trans.h"
#include "shell/report/reportengine.h"

TfrmSharpTransForm::TfrmSharpTransForm(QObject* owner, GrandTotalTest isGrandTotal)
    : TfrmReportForm(owner), m_isGrandTotal(isGrandTotal)
{
    ppReport1.hooks().onCalc(QStringLiteral("vGTAmountCalc"), [this](ReportEngine& engine, QVariant& value) {
        value = grandTotalOf(engine.value(QStringLiteral("Description")).toString(), engine.value(QStringLiteral("Amount")));
    });
    ppReport1.hooks().onBeforePrint(QStringLiteral("ppDetailBand1BeforePrint"), [this](ReportEngine& engine) {
        // With both items in the template, exactly one is visible on a row, so the two amounts
        // never print over each other. An item the template lacks is skipped.
        const bool grandTotal = m_isGrandTotal(engine.value(QStringLiteral("Description")).toString());
        if (ReportItem* variable = engine.component(QStringLiteral("vGTAmount")))
            variable->visible = grandTotal;
        if (ReportItem* amount = engine.component(QStringLiteral("ppDBText2")))
            amount->visible = !grandTotal;
    });
}

int TfrmSharpTransForm::GrandTotalPoll(const PollContext& poll)
{
    return poll.consolidated() ? poll.consolidationLastPollId : 0;
}

void TfrmSharpTransForm::bindLookup(const PollPrint& job)
{
    m_grandTotalPoll = GrandTotalPoll(job.poll);
    // A job without a folder of its own falls back to the Polling folder.
    const QString folder = job.reportFolder.isEmpty() ? reportPath(QStringLiteral("Polling")) : job.reportFolder;
    bindTable(tblToUse3, folder, job.tableName);
    tblToUse3->open();
}

QVariant TfrmSharpTransForm::grandTotalOf(const QString& description, const QVariant& ownAmount)
{
    // Poll 0 means that there is nothing to look up, so the row's own amount stands.
    if (!m_isGrandTotal(description) || !tblToUse3 || m_grandTotalPoll == 0)
        return ownAmount;
    if (!tblToUse3->locate({QStringLiteral("PollId"), QStringLiteral("Description")}, {m_grandTotalPoll, description},
                           platform::LocateOption::CaseInsensitive))
        return ownAmount;
    return tblToUse3->value(QStringLiteral("Amount"));
}

TfrmEcrRptSharp410Trans::TfrmEcrRptSharp410Trans(QObject* owner)
    : TfrmSharpTransForm(owner, &tEcrRptSharp410Trans::IsGrandTotal)
{
}
