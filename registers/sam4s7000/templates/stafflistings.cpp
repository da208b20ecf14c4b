// The listing of the Sam4s 7000's employee table (the employee screen's print). The sign-on
// and time-in codes and the social security number stay off the paper.
#include "shell/report/defaulttemplates.h"
#include "shell/report/templatecatalog.h"

void RegisterSam4s7000StaffListings(TemplateCatalog& catalog)
{
    using DefaultTemplates::Column;
    catalog.add(QStringLiteral("tEcrPrgSam4s7000Employee.rtm"), [](bool) {
        QList<Column> columns{Column(QStringLiteral("EmpNumber"), QStringLiteral("Emp."), 14, {}, TextAlign::Right),
                              Column(QStringLiteral("Description"), QStringLiteral("Name"), 36),
                              Column(QStringLiteral("AuthLevel"), QStringLiteral("Level"), 14, {}, TextAlign::Right)};
        for (int n = 1; n <= 6; ++n)
            columns << Column(QStringLiteral("JobCode%1").arg(n), QStringLiteral("Job %1").arg(n), 12, {},
                              TextAlign::Right);
        columns << Column(QStringLiteral("LinkedDrawer"), QStringLiteral("Drawer"), 14, {}, TextAlign::Right)
                << Column(QStringLiteral("Training"), QStringLiteral("Training"), 16);
        return DefaultTemplates::listing(QStringLiteral("Employees"), columns);
    });
}
