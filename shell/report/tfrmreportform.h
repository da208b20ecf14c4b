#pragma once
// The general report window ("Report"): every report class prints and previews a stored
// poll through it with its template file, and the maintenance screens print the listing of
// their table through it. `ppReport1` is the report (letter paper with 6.35 mm margins
// unless the template says otherwise, preview at page width, a blank report when there is
// no data).
//
// A register family's report window derives from this class, registers its named handlers
// on ppReport1.hooks() in its constructor, and is printed with printReport() or printPoll().

#include "engine/ecrrpt.h"
#include "engine/pollcontext.h"
#include "shell/report/report.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/tfrmbasereport.h"

#include <QStringList>

class QWidget;

class TfrmReportForm : public TfrmBaseReport {
    Q_OBJECT
public:
    explicit TfrmReportForm(QObject* owner = nullptr);

    static const QString kCaption;         // "Report"
    // "There was an error loading the report template. Please check \r\nthat it exists."
    static const QString kTemplateError;

    // The template "<name>", or "Cons<name>" for a consolidated poll: the program folder's own
    // copy in "Templates/" when it has one, else the one the program ships (shippedTemplate).
    static QString templatePath(const QString& templateName, bool consolidated = false);

    struct PollPrint {
        QString tableName;            // the report's table in the report folder
        QString templateName;         // e.g. "Sharp410Dept.rtm"
        PollContext poll;
        int destination = 0;          // 0 preview (print dialog offered), 1 printer without dialog
        // With Zero Skip, rows where every one of these is 0 are left out, provided the
        // table has them all (reports without amount and quantity print every row).
        QStringList zeroSkipFields{QStringLiteral("Amount"), QStringLiteral("Quantity")};
        QString reportFolder;         // empty: the Polling report folder
        // The table "DBPipeline2" reads (the Polling data folder), linked to the rows.
        std::optional<tEcrRpt::PrintLookup> lookup;
        // The register's own printer marks, left out of every text the print shows.
        QString printerMarks;
    };

    // Prints a stored poll: the report's rows of that poll (less the zero rows with Zero
    // Skip) with the poll's AllPolls row as "DBPipeline1". A missing or unreadable template
    // gives kTemplateError, any other failure its own text. The tables are closed in every
    // case. True when the report went out.
    bool printPoll(const PollPrint& job);
    // The same without a message: throws ReportError (a table that cannot be read is a
    // Data error). Unattended prints use it and log the reason.
    bool runPoll(const PollPrint& job);
    // The same for a report object: its table, its template name.
    bool printReport(const tEcrRpt& report, const PollContext& poll, int destination);
    static PollPrint jobFor(const tEcrRpt& report, const PollContext& poll, int destination);

    // The listing of a maintenance screen's table through `templateName` ("Templates/<name>"),
    // previewed. The screen's own cursor is left as it is (a second cursor reads the file).
    // When that fails (no template, no table) a picture of the screen is printed instead
    // (the listing's failure needs no word: the picture is what such a screen prints), and
    // false is returned.
    // The picture is named `name` (the screen's name; empty: its window title).
    static bool printListing(QWidget* screen, const platform::Table& table, const QString& templateName,
                             const QString& name = {});
    // Prints `screen` as a picture, as large as the page holds, through the print dialog as
    // every window's print goes, offered as a file named `name` (empty: the window title),
    // on Letter as the reports. What kept it from paper is said. True when printed.
    static bool printPicture(QWidget* screen, const QString& name = {});
    // The same for a screen that has no listing: a line above the picture says it shows the
    // screen only, and every row and column of each grid on the screen follows it
    // (screengrids.h).
    static bool printScreen(QWidget* screen, const QString& name);
    // The line above a screen's picture.
    static QString screenOnlyNote(const QString& name, bool withGrids);

    Report ppReport1;

protected:
    // Binds `tblToUse3` ("DBPipeline2") for the print of `job`, after the report's rows and
    // the poll's row: the job's lookup table, linked to the rows; nothing without one. A
    // window whose handlers read another table binds that one instead.
    virtual void bindLookup(const PollPrint& job);
    // The index of the report's table whose order the rows print in; "" (or an index the
    // table lacks) the primary index.
    virtual QString rowOrder() const { return {}; }

private:
    void showFailure(const QString& text);
    static bool printScreenPicture(QWidget* screen, const QString& name, bool inPlaceOfListing);

    AbsentDataSource m_absentLookup;
};
