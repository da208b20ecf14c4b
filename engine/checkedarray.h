#pragma once
// A fixed array indexed Low..High, as the legacy code declared its option, flag and header
// arrays; an index outside gives std::out_of_range, as the legacy range checks raised a
// range error. Elements start at zero.
#include <QString>
#include <array>
#include <stdexcept>

template <class T, int Low, int High>
class CheckedArray {
public:
    T get(int index) const { return m_values[slot(index)]; }
    void set(int index, T value) { m_values[slot(index)] = value; }

private:
    static size_t slot(int index)
    {
        if (index < Low || index > High)
            throw std::out_of_range(
                QStringLiteral("Index %1 outside %2..%3").arg(index).arg(Low).arg(High).toStdString());
        return size_t(index - Low);
    }

    std::array<T, High - Low + 1> m_values{};
};
