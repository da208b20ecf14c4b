/*
 * Keeps the screen makers for the whole program in three objects, each created on the first call
 * of its accessor and shared by every caller; the two registries key their makers by lower-cased
 * class name, so lookups ignore case.
 */
#include "shell/polling/pollingscreens.h"

#include "engine/ecrprg.h"

#include <QWidget>
#include <memory>

PollingScreens& pollingScreens()
{
    static PollingScreens screens;
    return screens;
}

void ProgramScreenRegistry::add(const QString& prgClassName, Maker maker, Makes makes)
{
    m_makers.insert(prgClassName.toLower(), std::move(maker));
    // Adding a name again replaces its maker; the old test must go too, or it would still filter
    // the new maker's files.
    if (makes)
        m_makes.insert(prgClassName.toLower(), std::move(makes));
    else
        m_makes.remove(prgClassName.toLower());
}

bool ProgramScreenRegistry::makesScreen(const QString& className, const tEcr& ecr, int index) const
{
    if (!find(className))
        return false;
    const Makes makes = m_makes.value(className.toLower());
    return !makes || makes(ecr, index);
}

ProgramScreenRegistry::Maker ProgramScreenRegistry::find(const QString& className) const
{
    return m_makers.value(className.toLower());
}

ProgramScreenRegistry::Maker ProgramScreenRegistry::find(const tEcrPrg& prg) const
{
    // The own class is tried before the parent; an empty name is skipped without a lookup.
    for (const QString& name : {prg.ClassName(), prg.ParentClassName()})
        if (Maker maker = name.isEmpty() ? Maker() : find(name))
            return maker;
    return {};
}

void ProgramScreenRegistry::clear()
{
    m_makers.clear();
    m_makes.clear();
}

ProgramScreenRegistry& ProgramScreenClasses()
{
    static ProgramScreenRegistry registry;
    return registry;
}

ProgramScreenRegistry& ProgramScreenModels()
{
    static ProgramScreenRegistry registry;
    return registry;
}
