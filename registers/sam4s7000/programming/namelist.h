#pragma once
// Lists of names the Sam4s keeps by number (its key functions): written as runs, a name on
// its own or a name numbered 1, 2, ... for each of a run of numbers.
#include <QString>
#include <span>
#include <vector>

struct NameRun {
    const char* text;
    int count = 0;   // 0: the text itself; else `text` followed by 1 to `count`
};

// The names in order, from number 1 (entry 0 is empty).
inline std::vector<QString> ExpandNames(std::span<const NameRun> runs)
{
    std::vector<QString> out{QString()};
    for (const NameRun& run : runs) {
        if (run.count == 0)
            out.push_back(QLatin1String(run.text));
        for (int i = 1; i <= run.count; ++i)
            out.push_back(QLatin1String(run.text) + QString::number(i));
    }
    return out;
}
