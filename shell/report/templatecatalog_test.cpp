/*
 * Checks the catalog from registration to finished report: names and replacement, the files
 * written to a temporary folder and loaded back, and the default layouts run through the report
 * engine with small in-memory rows.
 */
#include "shell/report/templatecatalog.h"

#include "shell/report/defaulttemplates.h"
#include "shell/report/reportdatasource.h"
#include "shell/report/reportengine.h"
#include "shell/report/templatefile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TemplateCatalog, WritesEveryTemplateAndItsConsTwinReadyToLoad)
{
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    const QList<DefaultTemplates::Column> columns = {{"Department", "Dept", 20}, {"Amount", "Amount", 30, "0.00",
                                                                                 TextAlign::Right, true}};
    // Both builders capture columns by reference, so they may only run while this test's local
    // list is alive.
    catalog.add("FakeDept.rtm", [&](bool cons) { return DefaultTemplates::pollReport("Department", columns, cons); },
                true);
    // Differs from the entry above only in case, so it must replace it: two entries remain, and
    // the twin makes three names, in the later spelling.
    catalog.add("fakedept.rtm", [&](bool cons) { return DefaultTemplates::pollReport("Dept", columns, cons); }, true);
    EXPECT_EQ(catalog.fileNames(), QStringList({"tClassifications.rtm", "fakedept.rtm", "Consfakedept.rtm"}));

    QTemporaryDir dir;
    const QString folder = dir.filePath("Templates");
    EXPECT_EQ(catalog.writeAll(folder).size(), 3);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    for (const QString& name : catalog.fileNames())
        EXPECT_NO_THROW(TemplateFile::load(QDir(folder).filePath(name))) << name.toStdString();
    // "Dept" comes from the second builder, which shows that the replacement's builder ran, and
    // with the consolidated flag set.
    EXPECT_EQ(TemplateFile::load(QDir(folder).filePath("Consfakedept.rtm")).title, "Consolidated Dept");
}

TEST(TemplateCatalog, DefaultLayoutsFitTheirData)
{
    TemplateCatalog catalog;
    registerShellTemplates(catalog);
    RowsDataSource classes({"ClassNumber", "Description"}, {{1, "Produce"}, {2, "Dairy"}});
    // first() is the classification listing because registerShellTemplates filled an empty
    // catalog.
    ReportEngine listing(catalog.entries().first().build(false));
    listing.setPipeline("DBPipeline", &classes);
    const ReportDocument doc = listing.run();
    EXPECT_EQ(doc.textsOf("txtDescription"), QStringList({"Produce", "Dairy"}));
    EXPECT_EQ(doc.textsOf("sysPages"), QStringList({"Page 1 of 1"}));

    RowsDataSource rows({"Department", "Amount"}, {{1, 2.5}, {2, 4.0}});
    // The poll has no date, so the layout must also cope with an empty value.
    RowsDataSource poll({"MachineId", "StoreNumber", "PollDate", "ZCounter"}, {{"Front", 3, QVariant(), 17}});
    ReportEngine report(DefaultTemplates::pollReport("Department", {{"Department", "Dept", 20},
                                                                    {"Amount", "Amount", 30, "0.00", TextAlign::Right,
                                                                     true}}));
    report.setPipeline("DBPipeline", &rows);
    report.setPipeline("DBPipeline1", &poll);
    const ReportDocument polled = report.run();
    EXPECT_EQ(polled.textsOf("txtPollMachineId"), QStringList({"Front"}));
    // 2.5 + 4.0 = 6.5, printed as "6.50" through the column's "0.00" format.
    EXPECT_EQ(polled.textsOf("calcTotalAmount"), QStringList({"6.50"}));
}
