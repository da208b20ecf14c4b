/*
 * Keeps the classes of programming files, reports and register models in three registries, each
 * made on first use and shared by its callers. Model registrations go into one list in the order
 * they arrive, and create() walks it from the end. A brand sits in the same list as model -1, with
 * no maintenance class.
 */
#include "engine/ecrregistry.h"


namespace {

bool romFits(int rom, int low, int high)
{
    return rom >= low && rom <= high;
}

}  // namespace

ClassRegistry<tEcrPrg>& EcrPrgClasses()
{
    static ClassRegistry<tEcrPrg> registry;
    return registry;
}

ClassRegistry<tEcrRpt>& EcrRptClasses()
{
    static ClassRegistry<tEcrRpt> registry;
    return registry;
}

EcrModelRegistry& EcrModels()
{
    static EcrModelRegistry registry;
    return registry;
}

void EcrModelRegistry::addBrand(int mfg, Maker brand)
{
    addModel(mfg, -1, -1, kAnyRom, std::move(brand), nullptr);
}

void EcrModelRegistry::addModel(int mfg, int model, int romLow, int romHigh, Maker modelClass, Maker maintClass)
{
    // Registering the same key again leaves one entry, moved to the end where create() looks
    // first. Ranges that only overlap both stay: after 0..5 and then 3..9, ROM 4 gets the second.
    std::erase_if(m_entries, [&](const Entry& e) {
        return e.mfg == mfg && e.model == model && e.romLow == romLow && e.romHigh == romHigh;
    });
    m_entries.push_back({mfg, model, romLow, romHigh, std::move(modelClass), std::move(maintClass)});
}

void EcrModelRegistry::removeMaker(int mfg)
{
    std::erase_if(m_entries, [mfg](const Entry& e) { return e.mfg == mfg; });
}

std::unique_ptr<tEcr> EcrModelRegistry::create(int mfg, int model, bool maint, int romVersion) const
{
    // The latest registration that fits wins: a test's model stands in for a family's.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        const Entry& e = *it;
        if (e.mfg != mfg || e.model != model)
            continue;
        if (model == -1)
            return e.modelClass(romVersion);
        if (romVersion != -1 && !romFits(romVersion, e.romLow, e.romHigh))
            continue;
        const Maker& make = maint ? e.maintClass : e.modelClass;
        return make ? make(romVersion) : nullptr;
    }
    return nullptr;
}
