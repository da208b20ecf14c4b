#include "archive/namemask.h"

namespace archive {

namespace {

bool matchFrom(QStringView name, QStringView mask)
{
    while (!mask.isEmpty()) {
        const QChar m = mask.front();
        if (m == u'*') {
            mask = mask.mid(1);
            for (qsizetype skip = 0; skip <= name.size(); ++skip)
                if (matchFrom(name.mid(skip), mask))
                    return true;
            return false;
        }
        if (name.isEmpty())
            return false;
        if (m != u'?' && m.toCaseFolded() != name.front().toCaseFolded())
            return false;
        name = name.mid(1);
        mask = mask.mid(1);
    }
    return name.isEmpty();
}

}  // namespace

bool matchesMask(const QString& name, const QString& mask)
{
    if (matchFrom(name, mask))
        return true;
    return mask.endsWith(QStringLiteral(".*")) && !name.contains(u'.') && matchFrom(name, QStringView(mask).chopped(2));
}

bool matchesAny(const QString& name, const QStringList& masks)
{
    for (const QString& mask : masks)
        if (matchesMask(name, mask))
            return true;
    return false;
}

}  // namespace archive
