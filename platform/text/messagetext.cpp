#include "platform/text/messagetext.h"

#include <algorithm>

namespace platform {

namespace {

// A control character as it is written in C: a TAB, a line break or a NUL shown as blank
// space (or, in a message box, cutting the text short) would hide what was refused.
QString visible(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\0': shown += QStringLiteral("\\0"); break;
        case u'\t': shown += QStringLiteral("\\t"); break;
        case u'\r': shown += QStringLiteral("\\r"); break;
        case u'\n': shown += QStringLiteral("\\n"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                shown += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
            else
                shown += c;
        }
    }
    return shown;
}

}  // namespace

QString startOf(QStringView value, qsizetype most)
{
    if (value.size() <= most)
        return visible(value);
    qsizetype cut = std::max<qsizetype>(most, 0);
    if (cut > 0 && value[cut - 1].isHighSurrogate())
        --cut;
    return visible(value.left(cut)) + QStringLiteral("...");
}

QString doesNotFit(QStringView value, const QString& field, const QString& takes)
{
    if (takes.isEmpty())
        return QStringLiteral("\"%1\" does not fit field \"%2\"").arg(startOf(value), field);
    return QStringLiteral("\"%1\" does not fit field \"%2\", which takes \"%3\"").arg(startOf(value), field, takes);
}

QString longerThan(QStringView value, qsizetype characters, const QString& field)
{
    return QStringLiteral("\"%1\" is longer than the %2 characters of field \"%3\"").arg(startOf(value)).arg(characters).arg(field);
}

}  // namespace platform
