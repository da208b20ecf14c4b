#include "shell/polling/pollingscreens.h"

#include "engine/ecrprg.h"

PollingScreens& pollingScreens()
{
    static PollingScreens screens;
    return screens;
}

void ProgramScreenRegistry::add(const QString& prgClassName, Maker maker)
{
    m_makers.insert(prgClassName.toLower(), std::move(maker));
}

ProgramScreenRegistry::Maker ProgramScreenRegistry::find(const QString& className) const
{
    return m_makers.value(className.toLower());
}

ProgramScreenRegistry::Maker ProgramScreenRegistry::find(const tEcrPrg& prg) const
{
    for (const QString& name : {prg.ClassName(), prg.ParentClassName()})
        if (Maker maker = name.isEmpty() ? Maker() : find(name))
            return maker;
    return {};
}

void ProgramScreenRegistry::clear()
{
    m_makers.clear();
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
