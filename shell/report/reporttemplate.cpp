/*
 * Lists a template's bands in print order and finds items by walking that list.
 */
#include "shell/report/reporttemplate.h"

QList<const ReportBand*> ReportTemplate::bands() const
{
    QList<const ReportBand*> all{&titleBand, &pageHeader};
    for (const ReportGroup& g : groups)
        all.append(&g.header);
    all.append(&detail);
    for (const ReportSubReport& sub : subReports)
        all << &sub.header << &sub.detail;
    // Groups close from the inside out: for groups A and B the headers run A, B and the footers B,
    // A.
    for (auto g = groups.crbegin(); g != groups.crend(); ++g)
        all.append(&g->footer);
    all.append(&summary);
    all.append(&pageFooter);
    return all;
}

// Reuses the const overload so the order is kept in one place; the cast is valid because this
// object isn't const here.
QList<ReportBand*> ReportTemplate::bands()
{
    QList<ReportBand*> all;
    for (const ReportBand* b : std::as_const(*this).bands())
        all.append(const_cast<ReportBand*>(b));
    return all;
}

// Case is ignored and the first match in band order wins. The pointer refers into this template's
// own item list.
const ReportItem* ReportTemplate::item(const QString& name) const
{
    for (const ReportBand* b : bands())
        for (const ReportItem& i : b->items)
            if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                return &i;
    return nullptr;
}
