#include "archive/namemask.h"

namespace archive {

namespace {

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Greedy matching that goes back only to the last "*": names come from archives anyone may
// write, so the work must grow with the name, not with its square.
bool matchFrom(QStringView name, QStringView mask)
{
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype lastStar = -1;   // the mask position after the last "*" met
    qsizetype resumeAt = 0;    // where the name goes on when that "*" takes one more character
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            lastStar = ++m;
            resumeAt = n;
        } else if (m < mask.size() && (mask[m] == u'?' || sameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (lastStar >= 0) {
            m = lastStar;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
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
