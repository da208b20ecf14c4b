/*
 * Answers which report, programming and job-code class belongs to a register model, from one
 * constant table. reportClass and programClass both let find() pick the row by model and ROM name,
 * then index that row by map type. An unknown model or a map type out of range gives an empty
 * string. The job-code class does not come from the table but hangs on hasOvertime. The two name
 * lists follow the same map type order, so a position in them is also a map type.
 */
#include "quickbooks/qbcatalog.h"

#include <array>

namespace qb {

namespace {

// One model (and, for the Sharp 410/420, one ROM family): its classes by map type.
struct ModelClasses {
    const char* model;
    int rom;   // -1 any ROM; 1 "RCC1A"; 2 any other ROM name
    // Indexed by MapType, so each row lists its names in the order PLU, financial, group, time
    // keeping.
    std::array<const char*, kMapTypeCount> reports;
    std::array<const char*, kMapTypeCount> programs;   // "" = none
};

// A model split by ROM needs a row for both families, or find() returns nothing for the one left
// out.
constexpr ModelClasses kModels[] = {
    {"1595", -1,
     {"tEcrRptTEC1595PLU", "tEcrRptTEC1595Financial", "tEcrRptTEC1595Group", "tEcrRptTEC1595TimeKeeping"},
     {"tEcrPrgTEC1595PLU", "tEcrPrgTEC1595FinancialMsg", "tEcrPrgTEC1595Group", ""}},
    {"ER - 7000", -1,
     {"tEcrRptSam4s7000PLU", "tEcrRptSam4s7000Financial", "tEcrRptSam4s7000Group", "tEcrRptSam4s7000TimeKeeping"},
     {"tEcrPrgSam4s7000PLU", "tEcrPrgSam4s7000FinancialMsg", "tEcrPrgSam4s7000Group", "tEcrPrgSam4s7000Employee"}},
    {"410", 1,
     {"tEcrRptSharp410PLU", "tEcrRptSharp410Trans", "tEcrRptSharp410Dept", "tEcrRptSharp410TimeKeeping"},
     {"tEcrPrgSharp410PLU", "tEcrPrgSharp410TransText", "tEcrPrgSharp410Dept", ""}},
    {"410", 2,
     {"tEcrRptSharp410PLU2A", "tEcrRptSharp410Trans", "tEcrRptSharp410Dept2A", "tEcrRptSharp410TimeKeeping"},
     {"tEcrPrgSharp410PLU2A", "tEcrPrgSharp410TransText", "tEcrPrgSharp410Dept2A", ""}},
    {"420", 1,
     {"tEcrRptSharp420PLU", "tEcrRptSharp420Trans", "tEcrRptSharp420Dept", "tEcrRptSharp420TimeKeeping"},
     {"tEcrPrgSharp420PLU", "tEcrPrgSharp420TransText", "tEcrPrgSharp420Dept", ""}},
    {"420", 2,
     {"tEcrRptSharp420PLU2A", "tEcrRptSharp420Trans", "tEcrRptSharp420Dept2A", "tEcrRptSharp420TimeKeeping"},
     {"tEcrPrgSharp420PLU2A", "tEcrPrgSharp420TransText", "tEcrPrgSharp420Dept2A", ""}},
    // The 700 reports like the 600 but is programmed with its own files.
    {"600", -1,
     {"tEcrRptSharp600Plu", "tEcrRptSharp600Trans", "tEcrRptSharp600Dept", "tEcrRptSharp600Emp"},
     {"tEcrPrgSharp600PLU", "tEcrPrgSharp600FunctionText", "tEcrPrgSharp600Dept", ""}},
    {"700", -1,
     {"tEcrRptSharp600Plu", "tEcrRptSharp600Trans", "tEcrRptSharp600Dept", "tEcrRptSharp600Emp"},
     {"tEcrPrgSharp700PLU", "tEcrPrgSharp700FunctionText", "tEcrPrgSharp700Dept", ""}},
};

// The result points into the constant table, so it stays valid and is not to be freed; null means
// that no row fits.
const ModelClasses* find(const QString& model, const QString& rom)
{
    // Any name but the first ROM's counts as family 2, an empty one included: model "410" with no
    // ROM name gets the "2A" classes.
    const int romFamily = rom == QLatin1String(kFirstRom) ? 1 : 2;
    for (const ModelClasses& row : kModels)
        if (model == QLatin1String(row.model) && (row.rom < 0 || row.rom == romFamily))
            return &row;
    return nullptr;
}

}  // namespace

QStringList mapTypeNames()
{
    return {QStringLiteral("PLU/UPC"), QStringLiteral("Financial/Transaction"), QStringLiteral("Group/Department"),
            QStringLiteral("Time Keeping")};
}

QStringList transferTypeNames()
{
    return {QStringLiteral("PLU/UPC"), QStringLiteral("Financial/Transaction"), QStringLiteral("Group"),
            QStringLiteral("Time Keeping")};
}

QString reportClass(const QString& model, const QString& rom, int mapType)
{
    const ModelClasses* row = find(model, rom);
    // The range is checked before the cast to size_t, which would turn a negative type into a huge
    // index.
    if (!row || mapType < 0 || mapType >= kMapTypeCount)
        return {};
    return QString::fromLatin1(row->reports[size_t(mapType)]);
}

QString programClass(const QString& model, const QString& rom, int mapType)
{
    const ModelClasses* row = find(model, rom);
    if (!row || mapType < 0 || mapType >= kMapTypeCount)
        return {};
    // A "" entry, such as time keeping for the "1595", comes back as an empty string just as an
    // unknown model does, so callers can't tell the two apart.
    return QString::fromLatin1(row->programs[size_t(mapType)]);
}

QString jobCodeClass(const QString& model)
{
    return hasOvertime(model) ? QStringLiteral("tEcrPrgSam4s7000JobCode") : QString();
}

bool hasOvertime(const QString& model)
{
    return model == QLatin1String("ER - 7000");
}

}  // namespace qb
