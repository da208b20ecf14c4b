#pragma once
// A register family's answers to whatever shared code would otherwise decide by maker code or
// class name: its maker's code and name, its serial line format, the jobs that travel with a
// poll, the terminals a send goes to, and what the report options screen shows for its
// reports. Each family registers one such object beside its models (RegisterFamily below);
// shared code asks EcrFamilies() and never names a family. The base answers "nothing
// special" everywhere.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform { struct LineFormat; }
class tCommMachine;
class tEcrPrg;
class tMachineContext;
class tEcrRpt;
struct RptOptChoices;

// The register list of the report options screen as a family fills it.
struct RptRegisterList {
    QString title;             // the group's caption; empty keeps the screen's own
    QStringList items;         // empty: the screen's terminal items stay
    QList<bool> checks;        // one per item
    QList<bool> itemEnabled;   // one per item; empty: all enabled
    bool enabled = true;       // the list as a whole
    bool selectionRule = false;   // clicks go through ApplySelectionRule
};

// The terminals of a networked system as a family reads them from a machine's tables.
struct TerminalTable {
    std::array<bool, 16> active{};
    // Why none can be chosen, as the terminal selection tells it (the table that cannot be
    // read, or that the register's table was never saved); empty when the table was read.
    QString failure;
};

struct RegisterBounds {
    int minimum = 1;
    int maximum = 1;
    bool operator==(const RegisterBounds&) const = default;
};

class tEcrFamily {
public:
    virtual ~tEcrFamily();

    virtual int MakerCode() const = 0;      // the Machine table's "Mfg"
    virtual QString MakerName() const = 0;  // as machine setup lists it

    // --- the line ------------------------------------------------------------------------------
    // Sets the data bits and parity of the family's serial lines; the base keeps the port's.
    virtual void AdjustLineFormat(platform::LineFormat& format) const;

    // --- the job list ------------------------------------------------------------------------
    // Programming classes to save before / after the poll of `rpt` on `machine` (counter files
    // that must travel with the report). `rpt` holds the poll's options.
    virtual QStringList SavesBeforePoll(tCommMachine& machine, const tEcrRpt& rpt) const;
    virtual QStringList SavesAfterPoll(tCommMachine& machine, const tEcrRpt& rpt) const;
    // Whether a send of `prg` goes to chosen terminals of a networked system (asked once per
    // job list, then remembered).
    virtual bool SendsToTerminals(const tEcrPrg& prg) const;
    // Whether `prg` goes to terminal 1 alone instead of the chosen terminals; `asked` is true
    // on the job whose send asked for the terminals.
    virtual bool FirstTerminalOnly(tCommMachine& machine, const tEcrPrg& prg, bool asked) const;
    // The terminals of `machine` the terminal selection offers; nothing: the family has no
    // such choice.
    virtual std::optional<TerminalTable> ReadTerminals(const tMachineContext& machine) const;

    // --- the report options screen --------------------------------------------------------------
    // Whether `rpt` is one of the family's reports (the screen asks the families in turn).
    virtual bool OwnsReport(const tEcrRpt& rpt) const;
    // The family's own print choices, retrieve texts ... over the ones the mask gives.
    virtual void AdjustOptionChoices(RptOptChoices& choices, quint32 mask) const;
    // The register range the machine allows for `rpt`; nothing: the screen's own.
    virtual std::optional<RegisterBounds> RegisterRange(const tEcrRpt& rpt) const;
    // The register list of `rpt` given the remembered checks; nothing: the screen's own.
    virtual std::optional<RptRegisterList> RegisterList(const tEcrRpt& rpt, const QList<bool>& stored) const;
    // The terminals the machine can poll when the registers are "IRC"; nothing: all.
    virtual std::optional<std::array<bool, 16>> ActiveTerminals(const tEcrRpt& rpt) const;
    // After item `clicked` of the family's register list changed.
    virtual void ApplySelectionRule(QList<bool>& checks, int clicked) const;
    // Whether confirming needs a checked register (`irc`: "IRC" is chosen).
    virtual bool NeedsRegister(bool irc) const;
};

class EcrFamilyRegistry {
public:
    // Adds a family (replacing one with the same maker code).
    void add(std::unique_ptr<tEcrFamily> family);
    // The family of maker `code`, or nullptr.
    const tEcrFamily* find(int makerCode) const;
    // The family that owns report `rpt`, or nullptr.
    const tEcrFamily* ownerOf(const tEcrRpt& rpt) const;
    // Every family, by maker code.
    std::vector<const tEcrFamily*> all() const;
    void clear() { m_families.clear(); }

private:
    std::vector<std::unique_ptr<tEcrFamily>> m_families;
};

EcrFamilyRegistry& EcrFamilies();
