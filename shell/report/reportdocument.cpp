/*
 * Read-only queries over a finished document, which scan the operations in the order they were
 * laid out.
 */
#include "shell/report/reportdocument.h"

QStringList ReportDocument::texts(int page) const
{
    QStringList out;
    // A page number outside the document reads as an empty page, because value() returns a default
    // one.
    for (const DrawOp& op : pages.value(page).ops)
        if (op.kind == DrawOp::Kind::Text)
            out.append(op.text);
    return out;
}

QStringList ReportDocument::textsOf(const QString& component) const
{
    QStringList out;
    for (const ReportPage& page : pages)
        for (const DrawOp& op : page.ops)
            if (op.kind == DrawOp::Kind::Text && op.component == component)
                out.append(op.text);
    return out;
}

// The pointer stays good only while the document's pages are unchanged.
const DrawOp* ReportDocument::find(int page, const QString& component) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const DrawOp& op : pages[page].ops)
        if (op.component == component)
            return &op;
    return nullptr;
}
