#pragma once
// The Sam4s 7000 reports printed offscreen to PDF through the shipped templates (written into
// the sandbox's "Templates") and the family's own print windows.
#include "engine/pollcontext.h"
#include "registers/sam4s7000/screens/sam4sreportforms.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"

void RegisterSam4s7000Templates(TemplateCatalog& catalog);

class Sam4sPrintBed : public pollstest::PollsTestBed {
protected:
    void SetUp() override
    {
        PollsTestBed::SetUp();
        TemplateCatalog catalog;
        RegisterSam4s7000Templates(catalog);
        catalog.writeAll(home.filePath("Templates"));
        RegisterSam4s7000ReportWindows();
    }

    // The printed lines of `pollId`, blanks run together; `consolidatedTo` (the last poll
    // summed) prints it as a consolidated poll.
    QStringList printedLines(tEcrRpt& report, int pollId, bool zeroSkip = false, int consolidatedTo = 0)
    {
        QStringList lines;
        for (const QString& line :
             print(report, PollContext{pollId, zeroSkip, consolidatedTo ? -1 : 0, consolidatedTo}).split('\n'))
            if (const QString l = line.simplified(); !l.isEmpty())
                lines << l;
        return lines;
    }
};
