#pragma once
// A register model as its tables: the programming files and reports it lists (name, class,
// screen, in list order: the index is what job rows and the recent list store), its ROM
// versions and its baud rates. tEcrTabled answers every list question of tEcr from them, so
// a model class is its tables plus what its register does differently (a class name that
// depends on the ROM, another protocol module). Adding a file or report is one row.
#include "engine/ecr.h"

#include <span>

// The text of a table cell; a null string for a null or empty one (a row without a class
// or screen).
QString EcrCell(const char* text);

// Entry `index` of a list of names; `past` before and beyond it.
QString EcrNameAt(std::span<const char* const> names, int index, const QString& past = QStringLiteral("Unknown"));

// The rates most registers offer.
inline constexpr const char* kEcrBaudRates4800To38400[] = {"4800", "9600", "19200", "38400"};

// One row of a catalogue: the name the lists show, the class that makes its object (after the
// catalogue's prefix; nullptr: none, the entry gives no object) and its screen (nullptr: none).
struct EcrEntry {
    const char* name;
    const char* className = nullptr;
    const char* screen = nullptr;
};

// A model's programming files or its reports.
struct EcrCatalog {
    std::span<const EcrEntry> rows;
    const char* classPrefix = "";

    int count() const { return int(rows.size()); }
    // The row at `index`; nullptr past the list.
    const EcrEntry* at(int index) const;
    // Empty past the list, which callers keep as "unchanged".
    QString name(int index) const;
    // Empty past the list and where the row has no class (or screen).
    QString className(int index) const;
    QString screen(int index) const;
};

struct EcrModelTables {
    EcrCatalog programs;
    EcrCatalog reports;
    // By index, "Skip" where machine setup does not offer one; `pastRoms` beyond them.
    std::span<const char* const> romVersions;
    const char* pastRoms = "Skip";
    std::span<const char* const> baudRates = kEcrBaudRates4800To38400;
    bool tcpIp = false;
    // Classes of the reports stored polls may hold that `reports` does not offer for polling.
    std::span<const char* const> storedReports = {};
};

// A model class (deriving from its maker's class `Brand`) that answers from Tables().
template <class Brand>
class tEcrTabled : public Brand {
public:
    using Brand::Brand;

    int ProgramCount() const override { return Tables().programs.count(); }
    int ReportCount() const override { return Tables().reports.count(); }
    int RomVersionCount() const override { return int(Tables().romVersions.size()); }
    bool SupportsTcpIp() const override { return Tables().tcpIp; }
    QString ProgramName(int index) const override { return Tables().programs.name(index); }
    QString ReportName(int index) const override { return Tables().reports.name(index); }
    QStringList BaudRateList() const override
    {
        QStringList rates;
        for (const char* rate : Tables().baudRates)
            rates.append(QString::fromLatin1(rate));
        return rates;
    }
    QString RomVersionName(int index) const override
    {
        return EcrNameAt(Tables().romVersions, index, EcrCell(Tables().pastRoms));
    }
    QString ProgramClassName(int index) const override { return Tables().programs.className(index); }
    QString ReportClassName(int index) const override { return Tables().reports.className(index); }
    QStringList StoredReportClasses() const override
    {
        QStringList classes;
        for (const char* name : Tables().storedReports)
            classes.append(QString::fromLatin1(name));
        return classes;
    }
    // The class of file `index`'s screen; empty when it has none.
    QString ProgramScreenName(int index) const { return Tables().programs.screen(index); }

protected:
    // The tables of this object's model and ROM version.
    virtual const EcrModelTables& Tables() const = 0;
};
