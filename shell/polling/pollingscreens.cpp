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

ProgramScreenRegistry::Maker ProgramScreenRegistry::find(const tEcrPrg& prg) const
{
    for (const QString& name : {prg.ClassName(), prg.ParentClassName()}) {
        const auto it = m_makers.constFind(name.toLower());
        if (!name.isEmpty() && it != m_makers.constEnd())
            return *it;
    }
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
