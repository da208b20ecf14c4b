/*
 * Describes two files that stay on the PC: scheduled sales with a separate items table, and PLU
 * templates. The sale's layouts come from the shared plusale code, while the template's columns
 * are derived from the PLU file's field list at first use, so a column added there appears in
 * templates too. New rows take their numbers from counters the screens maintain; a sale only reads
 * its counter, a template also raises it.
 */
#include "registers/tec1595/programming/plusale.h"

#include "engine/plusalefile.h"
#include "registers/tec1595/programming/plu.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <vector>

namespace {

constexpr FileSpec kSale = plusale::SaleSpec("tEcrPrgTEC1595PLUSale");

// The PLU table's columns, kept on the PC only, with TemplateCode in place of PLUCode and
// without the change mark and the sale state.
std::span<const FieldSpec> templateFields()
{
    // Built once and kept for the life of the program, because the returned span points into this
    // vector's storage.
    static const std::vector<FieldSpec> fields = [] {
        std::vector<FieldSpec> out;
        // The temporary PLU object need not outlive this expression: Spec points to a static
        // constant, so the fields stay valid throughout the loop.
        for (const FieldSpec& f : tEcrPrgTEC1595PLU().Spec()->layout.fields) {
            // Filler entries such as the zero bytes have no column name and nothing to keep in a
            // table.
            if (!f.column)
                continue;
            const QLatin1String name(f.column);
            if (name == QLatin1String("Changed") || name == QLatin1String("OnSale") || name == QLatin1String("SalePrice"))
                continue;
            out.push_back(name == QLatin1String("PLUCode") ? field::PcOnly("TemplateCode", FieldType::Integer)
                                                           : field::PcOnly(f.column, f.type, f.size));
        }
        return out;
    }();
    return fields;
}

constexpr IndexSpec kTemplateIndexes[] = {{"", "TemplateCode", IndexOption::Primary}};
const FileSpec& templateSpec()
{
    // Filled at run time on first use, as the field list is a vector. The record length is 0 and
    // the capabilities leave out sending and saving.
    static const FileSpec spec{.className = "tEcrPrgTEC1595PLUTemplate",
                               .prgName = "PLU Template",
                               .layout = {templateFields(), kTemplateIndexes, 0},
                               .capabilities = kCapMaintainList | kCapImport | kCapExport};
    return spec;
}

const QString kSaleNumber = QStringLiteral("SaleNumber");

}  // namespace

int tEcrPrgTEC1595PLUTemplate::NextTemplateCode = 1;

const FileSpec* tEcrPrgTEC1595PLUSale::Spec() const { return &kSale; }
FieldDefs tEcrPrgTEC1595PLUSale::GetDetailFieldDefs() const { return plusale::kItems.fieldDefs(); }
IndexDefs tEcrPrgTEC1595PLUSale::GetDetailIndexDefs() const { return plusale::kItems.indexDefs(); }

QString tEcrPrgTEC1595PLUSale::GetDetailTableName()
{
    // A program without an id passes an empty string on to PrgTableName.
    return PrgTableName(Machine().PrgId(GetPrgName()).value_or(QString()), QStringLiteral("tEcrPrgTEC1595PluSaleItems"));
}

void tEcrPrgTEC1595PLUSale::FillDefaults(platform::Table& table)
{
    if (table.value(kSaleNumber).isNull())
        table.setValue(kSaleNumber, LastSaleNumber);
    // Read back from the row, so the name matches the number in either case: a row already holding
    // 7 becomes "Sale #7" even if LastSaleNumber is 9.
    const int number = table.value(kSaleNumber).toInt();
    plusale::FillSaleDefaults(table, QStringLiteral("Sale #%1").arg(number), QDateTime::currentDateTime());
}

const FileSpec* tEcrPrgTEC1595PLUTemplate::Spec() const { return &templateSpec(); }

void tEcrPrgTEC1595PLUTemplate::FillDefaults(platform::Table& table)
{
    // The counter moves on at once, so a new row that is then cancelled still uses up its code.
    const int code = NextTemplateCode++;
    table.setValue("TemplateCode", code);
    table.setValue("Description", QStringLiteral("Template #%1").arg(code));
    // Text and date columns are passed over, which keeps the Description set above.
    for (const FieldSpec& f : templateSpec().layout.fields) {
        if (f.type == FieldType::Boolean)
            table.setValue(QLatin1String(f.column), false);
        else if (f.type == FieldType::Integer || f.type == FieldType::Currency || f.type == FieldType::Float)
            table.setValue(QLatin1String(f.column), 0);
    }
    // Set again because TemplateCode is an Integer column and the loop has just put 0 in it. The
    // department and preset price must follow the loop for the same reason.
    table.setValue("TemplateCode", code);
    table.setValue("DeptNumber", 1);
    table.setValue("PresetPrice", true);
    const QDateTime now = QDateTime::currentDateTime();
    table.setValue("DtModified", now);
    table.setValue("DtAdded", now);
}
