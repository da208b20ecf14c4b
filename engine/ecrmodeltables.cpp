/*
 * Looks up names, classes and screens in a model's constant tables by index; an index outside the
 * list gives a null pointer, a null string or the caller's fallback text.
 */
#include "engine/ecrmodeltables.h"

QString EcrCell(const char* text)
{
    return text && *text ? QString::fromLatin1(text) : QString();
}

QString EcrNameAt(std::span<const char* const> names, int index, const QString& past)
{
    return index >= 0 && index < int(names.size()) ? EcrCell(names[size_t(index)]) : past;
}

const EcrEntry* EcrCatalog::at(int index) const
{
    return index >= 0 && index < count() ? &rows[size_t(index)] : nullptr;
}

QString EcrCatalog::name(int index) const
{
    const EcrEntry* row = at(index);
    return row ? EcrCell(row->name) : QString();
}

QString EcrCatalog::className(int index) const
{
    const EcrEntry* row = at(index);
    // The prefix is added just for a row with a class, since a bare prefix would look like a class
    // name.
    return row && row->className ? QLatin1String(classPrefix) + QLatin1String(row->className) : QString();
}

QString EcrCatalog::screen(int index) const
{
    const EcrEntry* row = at(index);
    return row ? EcrCell(row->screen) : QString();
}
