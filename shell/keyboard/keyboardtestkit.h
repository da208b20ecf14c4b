#pragma once
// Small helpers for the designer's tests: key lists the caller owns, and one-call layouts.

#include "shell/keyboard/keyboardlayout.h"

#include <QList>
#include <memory>
#include <vector>

namespace keyboardtest {

// A key list of `count` entries without keys; `pointers()` is what the designer takes.
struct KeyList {
    std::vector<std::unique_ptr<TButtonProps>> owned;
    explicit KeyList(int count)
    {
        for (int k = 0; k < count; ++k)
            owned.push_back(std::make_unique<TButtonProps>());
    }
    TButtonProps& operator[](int k) { return *owned[size_t(k)]; }
    int size() const { return int(owned.size()); }
    QList<TButtonProps*> pointers() const
    {
        QList<TButtonProps*> list;
        for (const auto& p : owned)
            list.append(p.get());
        return list;
    }
    void setKey(int position, KeySize size, const QString& title, int function = -1)
    {
        TButtonProps& e = (*this)[position];
        e.BtnType = int(size);
        e.Title = title;
        e.FunctionIndex = function;
    }
};

// Inches: half-inch keys (33-pixel cells), quarter-inch gaps and margin.
inline KeyboardMeasures measures(int cols1, int rows1, int cols2 = 0, int rows2 = 0)
{
    KeyboardMeasures m;
    m.twoSections = cols2 > 0;
    m.cols1 = cols1;
    m.rows1 = rows1;
    m.cols2 = cols2;
    m.rows2 = rows2;
    m.keyWidth = m.keyHeight = 0.5;
    m.gapX = m.gapY = m.margin = 0.25;
    return m;
}

inline KeyboardLayout layout(const KeyboardMeasures& m)
{
    return KeyboardLayout(m, *KeyboardGeometry::compute(m, nullptr));
}

inline TButtonProps looks(KeySize size, const QString& title, int function = -1)
{
    TButtonProps p;
    p.BtnType = int(size);
    p.Title = title;
    p.FunctionIndex = function;
    return p;
}

} // namespace keyboardtest
