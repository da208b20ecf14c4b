#pragma once
// Helpers for a register family's shipped poll report templates: plain and summed columns, and
// a poll report entered in the catalog with its "Cons" twin. Money is written in one form on
// every family's prints (DefaultTemplates::moneyFormat); counts keep each family's own form.
#include "shell/report/defaulttemplates.h"

class TemplateCatalog;

namespace DefaultTemplates {

// A column shown as it is stored.
Column textColumn(const char* field, const char* title, double width, TextAlign align = TextAlign::Left);
// A number shown as it is stored, right-aligned.
Column numberColumn(const char* field, const char* title, double width);
// `count` boxes ticked where the value is true: fields `field`1.. titled "`title` 1"..
QList<Column> tickColumns(const char* field, const char* title, int count, double width);
// A right-aligned column in `format`, totalled in the summary.
Column summedColumn(const char* field, const char* title, double width, const QString& format);
// `fileName` in `catalog`: the poll report of `title` over `columns` with `header`, and its
// "Cons" twin.
void addPollReport(TemplateCatalog& catalog, const char* fileName, const char* title, const QList<Column>& columns,
                   PollHeader header = PollHeader::Short);

}  // namespace DefaultTemplates
