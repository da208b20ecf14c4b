#pragma once
// The control tables of the Sharp 410 option screens (SRV parameters, preset options): one
// table for both ROM versions, the second ROM's own options marked.
#include "shell/maint/optioncontrols.h"

#include <span>
#include <vector>

namespace sharpoptionscreen {

struct Entry {
    maint::OptionControl control;
    bool secondRomOnly = false;
};

constexpr Entry check(const char* page, const char* section, const char* caption, const char* field)
{
    return {{page, section, maint::OptionKind::Check, caption, field}};
}
// `choices`: "text<TAB>value" lines.
constexpr Entry list(const char* page, const char* section, const char* caption, const char* field, const char* choices)
{
    return {{page, section, maint::OptionKind::List, caption, field, choices}};
}
constexpr Entry edit(const char* caption, const char* field, const char* mask, bool secret = false)
{
    return {{"", "", secret ? maint::OptionKind::Secret : maint::OptionKind::Edit, caption, field, mask}};
}
constexpr Entry column(Entry e)   // starts the next column of its page
{
    e.control.newColumn = true;
    return e;
}
constexpr Entry secondRom(Entry e)
{
    e.secondRomOnly = true;
    return e;
}

inline std::vector<maint::OptionControl> ControlsOf(std::span<const Entry> entries, bool secondRom)
{
    std::vector<maint::OptionControl> controls;
    for (const Entry& e : entries)
        if (secondRom || !e.secondRomOnly)
            controls.push_back(e.control);
    return controls;
}

}  // namespace sharpoptionscreen
