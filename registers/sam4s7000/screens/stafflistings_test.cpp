// The employee listing the employee screen prints: names and jobs, never the codes.
#include "registers/sam4s7000/programming/staff.h"
#include "shell/report/templatecatalog.h"

#include <gtest/gtest.h>

// Declared by hand here, so its signature must match the definition or the test will not link.
void RegisterSam4s7000Templates(TemplateCatalog& catalog);

TEST(Sam4sStaffListings, TheEmployeeListingLeavesTheCodesOut)
{
    TemplateCatalog catalog;
    RegisterSam4s7000Templates(catalog);
    QStringList fields;
    for (const TemplateCatalog::Entry& e : catalog.entries()) {
        if (e.fileName != tEcrPrgSam4s7000Employee().GetReportTemplate())
            continue;
        const ReportTemplate report = e.build(false);   // the bands point into it
        for (const ReportBand* band : report.bands())
            for (const ReportItem& item : band->items)
                if (!item.field.isEmpty())
                    fields << item.field;
    }
    // These two expectations keep the test honest: if no entry's file name matched, the field list
    // would stay empty and the absence checks below would pass without a report having been looked
    // at.
    EXPECT_TRUE(fields.contains("Description"));
    EXPECT_TRUE(fields.contains("JobCode6"));
    for (const char* secret : {"SecretCode", "TimeInCode", "SSN"})
        EXPECT_FALSE(fields.contains(secret)) << secret;
}
