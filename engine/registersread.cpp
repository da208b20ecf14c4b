/*
 * Turns a list of terminals into text for a column of fixed width. Text tries the names first and
 * falls back to TerminalNumbers, which has a spaced and a tight form; when even the tight one is
 * too long, Text throws instead of cutting it.
 */
#include "engine/registersread.h"

#include <stdexcept>

namespace registersread {

QString TerminalNumbers(const QList<int>& terminals, int width)
{
    QStringList runs;
    for (qsizetype i = 0; i < terminals.size();) {
        qsizetype last = i;
        // Stretches the run while the next number is exactly one higher; a gap ends it.
        while (last + 1 < terminals.size() && terminals[last + 1] == terminals[last] + 1)
            ++last;
        // Ends two apart mean three terminals, so 4, 5, 6 become 4-6, while 1, 2 stay two entries.
        if (last - i >= 2) {
            runs << QStringLiteral("%1-%2").arg(terminals[i]).arg(terminals[last]);
        } else {
            for (qsizetype k = i; k <= last; ++k)
                runs << QString::number(terminals[k]);
        }
        i = last + 1;
    }
    // Separated by ", " while that fits, else by "," (1,3,5,...,15 is the longest of 16).
    const QString spaced = QStringLiteral("TM ") + runs.join(QStringLiteral(", "));
    return spaced.size() <= width ? spaced : QStringLiteral("TM ") + runs.join(QLatin1Char(','));
}

QString Text(const QList<int>& terminals, const QStringList& names, const QString& separator, int width)
{
    const QString joined = names.join(separator);
    if (joined.size() <= width)
        return joined;
    const QString numbers = TerminalNumbers(terminals, width);
    // TerminalNumbers returns its tight form even when that is too long, so the width has to be
    // checked here.
    if (numbers.size() > width)
        throw std::length_error(QStringLiteral("The registers read (%1) do not fit the %2 characters of %3")
                                    .arg(numbers)
                                    .arg(width)
                                    .arg(AllPollsColumns::Data2.name())
                                    .toStdString());
    return numbers;
}

}  // namespace registersread
