/*
 * Holds the neutral answers a family inherits when it overrides nothing, and the registry through
 * which shared code reaches the families. The registry owns the family objects and keeps them
 * sorted by maker code; lookups hand out plain pointers into it.
 */
#include "engine/ecrfamily.h"

#include <algorithm>

tEcrFamily::~tEcrFamily() = default;

void tEcrFamily::AdjustLineFormat(platform::LineFormat&) const {}
QStringList tEcrFamily::SavesBeforePoll(tCommMachine&, const tEcrRpt&) const { return {}; }
QStringList tEcrFamily::SavesAfterPoll(tCommMachine&, const tEcrRpt&) const { return {}; }
bool tEcrFamily::SendsToTerminals(const tEcrPrg&) const { return false; }
bool tEcrFamily::FirstTerminalOnly(tCommMachine&, const tEcrPrg&, bool) const { return false; }
std::optional<TerminalTable> tEcrFamily::ReadTerminals(const tMachineContext&) const { return std::nullopt; }
bool tEcrFamily::OwnsReport(const tEcrRpt&) const { return false; }
void tEcrFamily::AdjustOptionChoices(RptOptChoices&, quint32) const {}
std::optional<RegisterBounds> tEcrFamily::RegisterRange(const tEcrRpt&) const { return std::nullopt; }
std::optional<RptRegisterList> tEcrFamily::RegisterList(const tEcrRpt&, const QList<bool>&) const { return std::nullopt; }
std::optional<std::array<bool, 16>> tEcrFamily::ActiveTerminals(const tEcrRpt&) const { return std::nullopt; }
void tEcrFamily::ApplySelectionRule(QList<bool>&, int) const {}
bool tEcrFamily::NeedsRegister(bool) const { return false; }

// The family must not be null, since its code is read before it is moved in. Replacing a family
// destroys the old one, so pointers to it from find, ownerOf or all become invalid.
void EcrFamilyRegistry::add(std::unique_ptr<tEcrFamily> family)
{
    const int code = family->MakerCode();
    std::erase_if(m_families, [code](const auto& f) { return f->MakerCode() == code; });
    m_families.push_back(std::move(family));
    std::sort(m_families.begin(), m_families.end(),
              [](const auto& a, const auto& b) { return a->MakerCode() < b->MakerCode(); });
}

const tEcrFamily* EcrFamilyRegistry::find(int makerCode) const
{
    for (const auto& f : m_families)
        if (f->MakerCode() == makerCode)
            return f.get();
    return nullptr;
}

// Families are asked in order of maker code, so if two claim a report the lower code wins.
const tEcrFamily* EcrFamilyRegistry::ownerOf(const tEcrRpt& rpt) const
{
    for (const auto& f : m_families)
        if (f->OwnsReport(rpt))
            return f.get();
    return nullptr;
}

std::vector<const tEcrFamily*> EcrFamilyRegistry::all() const
{
    std::vector<const tEcrFamily*> out;
    for (const auto& f : m_families)
        out.push_back(f.get());
    return out;
}

EcrFamilyRegistry& EcrFamilies()
{
    // Built on the first call, so families can register during static initialization whatever the
    // order of the source files.
    static EcrFamilyRegistry registry;
    return registry;
}
