#pragma once
// The registers the program knows, by the names and numbers the tables store. The
// registries start empty; each register family adds its classes once at start-up (its
// Register...() function), so the engine knows no family by name.
//   - EcrPrgClasses(), EcrRptClasses(): programming-file and report classes by class name
//     (a "class reference" in the stored data: "EcrRptClass", target and sale classes).
//   - EcrModels(): the register object of a maker and model (tMachine::CreateRegisterObject).
#include "engine/ecr.h"
#include "engine/ecrprg.h"
#include "engine/ecrrpt.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Classes by name; names match without regard to case. Adding a name again replaces it.
template <class Base>
class ClassRegistry {
public:
    using Maker = std::function<std::unique_ptr<Base>()>;

    void add(const QString& className, Maker maker) { m_makers.insert(className.toLower(), std::move(maker)); }
    // A declared class's layout is checked first: a faulty one throws BadLayout.
    template <class C>
    void add()
    {
        const C probe;
        probe.CheckSpec();
        add(probe.ClassName(), [] { return std::make_unique<C>(); });
    }
    // A new object of the class, or nothing for a name nobody registered.
    std::unique_ptr<Base> create(const QString& className) const
    {
        const auto it = m_makers.constFind(className.toLower());
        return it == m_makers.constEnd() ? nullptr : (*it)();
    }
    bool contains(const QString& className) const { return m_makers.contains(className.toLower()); }
    // Every registered name, lower case, sorted: for walking all the classes the families added.
    QStringList names() const
    {
        QStringList all = m_makers.keys();
        all.sort();
        return all;
    }
    void clear() { m_makers.clear(); }

private:
    QHash<QString, Maker> m_makers;
};

ClassRegistry<tEcrPrg>& EcrPrgClasses();
ClassRegistry<tEcrRpt>& EcrRptClasses();

// A ROM version range, both ends included; kAnyRom as `high` means no upper end.
constexpr int kAnyRom = 0x7fffffff;

class EcrModelRegistry {
public:
    using Maker = std::function<std::unique_ptr<tEcr>(int romVersion)>;

    // The brand object of maker `mfg` (model -1: the model list of machine setup).
    void addBrand(int mfg, Maker brand);
    template <class Brand>
    void addBrand(int mfg)
    {
        addBrand(mfg, [](int rom) { return std::make_unique<Brand>(rom); });
    }
    // Model `model` of maker `mfg` for ROM versions romLow..romHigh: its model class and its
    // maintenance class.
    void addModel(int mfg, int model, int romLow, int romHigh, Maker modelClass, Maker maintClass);
    template <class M, class Maint>
    void addModel(int mfg, int model, int romLow, int romHigh)
    {
        addModel(mfg, model, romLow, romHigh, [](int rom) { return std::make_unique<M>(rom); },
                 [](int rom) { return std::make_unique<Maint>(rom); });
    }

    // Model -1 gives the brand object (`maint` does not matter); ROM version -1 skips the ROM
    // check. Nothing for a maker, model or ROM version nobody registered. Where several
    // registrations fit, the latest counts.
    std::unique_ptr<tEcr> create(int mfg, int model, bool maint, int romVersion) const;
    // Forgets every model and the brand of maker `mfg`.
    void removeMaker(int mfg);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        int mfg;
        int model;   // -1: brand
        int romLow;
        int romHigh;
        Maker modelClass;
        Maker maintClass;
    };
    std::vector<Entry> m_entries;
};

EcrModelRegistry& EcrModels();
