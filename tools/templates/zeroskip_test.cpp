// Zero Skip against every family's prints: a line whose only figure is one its print shows (a
// refund, a waste, a stock, a guest count) is printed, and so a line left out adds nothing to
// any total the print shows.
#include "engine/ecrregistry.h"
#include "registers/families.h"
#include "shell/report/templatecatalog.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using platform::FieldType;

bool isFigure(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// Numbers a line shows that name it rather than count anything: the line's function and the
// PLU's department. Every other number a line shows outside its key is a figure.
const QHash<QString, QStringList> kNamingNumbers{
    {QStringLiteral("tecrrptsharp600trans"), {QStringLiteral("Function")}},
    {QStringLiteral("tecrrptsharp700trans"), {QStringLiteral("Function")}},
    {QStringLiteral("tecrrpttec1595plu"), {QStringLiteral("DeptId")}},
};

QHash<QString, ReportTemplate> shippedTemplates()
{
    TemplateCatalog catalog;
    RegisterFamilyTemplates(catalog);
    QHash<QString, ReportTemplate> templates;
    for (const TemplateCatalog::Entry& e : catalog.entries()) {
        templates.insert(e.fileName.toLower(), e.build(false));
        if (e.withConsolidated)
            templates.insert(QStringLiteral("cons") + e.fileName.toLower(), e.build(true));
    }
    return templates;
}

// The figures of `report`'s table that `t` shows from its rows, in any band.
QStringList figuresShown(const tEcrRpt& report, const ReportTemplate& t, const QString& className)
{
    QHash<QString, FieldType> types;
    for (const platform::FieldDef& d : report.GetFieldDefs())
        types.insert(d.name.toLower(), d.type);
    QStringList naming = kNamingNumbers.value(className);
    for (const platform::IndexDef& index : report.GetIndexDefs())
        if (index.isPrimary())
            naming += index.fields;
    QStringList shown;
    for (const ReportBand* band : t.bands())
        for (const ReportItem& item : band->items) {
            const bool ofRows = item.pipeline.isEmpty() || item.pipeline.compare(t.pipeline, Qt::CaseInsensitive) == 0;
            const bool data = item.kind == ItemKind::DBText || item.kind == ItemKind::Calc;
            if (data && ofRows && isFigure(types.value(item.field.toLower(), FieldType::String))
                && !naming.contains(item.field, Qt::CaseInsensitive) && !shown.contains(item.field, Qt::CaseInsensitive))
                shown << item.field;
        }
    return shown;
}

}  // namespace

TEST(ZeroSkip, EveryFigureAPrintShowsKeepsItsLine)
{
    RegisterFamilies();
    const QHash<QString, ReportTemplate> templates = shippedTemplates();
    int checked = 0;
    for (const QString& name : EcrRptClasses().names()) {
        const std::unique_ptr<tEcrRpt> report = EcrRptClasses().create(name);
        const QString file = report->GetTemplateName().toLower();
        if (!templates.contains(file))
            continue;   // printed as text or not at all
        QStringList columns;
        for (const platform::FieldDef& d : report->GetFieldDefs())
            columns << d.name;
        const QStringList tested = report->GetZeroSkipFields();
        // a table without every tested column prints each of its lines
        if (!std::all_of(tested.begin(), tested.end(), [&](const QString& f) { return columns.contains(f, Qt::CaseInsensitive); }))
            continue;
        for (const QString& cons : {QString(), QStringLiteral("cons")}) {
            const auto t = templates.constFind(cons + file);
            if (t == templates.constEnd())
                continue;
            ++checked;
            for (const QString& figure : figuresShown(*report, *t, name))
                EXPECT_TRUE(tested.contains(figure, Qt::CaseInsensitive))
                    << report->ClassName().toStdString() << " (" << (cons + file).toStdString() << ") shows " << figure.toStdString()
                    << " but Zero Skip leaves out a line holding only it (tests " << tested.join(';').toStdString() << ")";
        }
    }
    EXPECT_GT(checked, 100) << "every family's prints are walked";
}
