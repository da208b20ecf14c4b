/*
 * Parses a fixture text file line by line into named block lists, each block joining the section
 * last opened. The first malformed line throws, so no partly read fixture is returned.
 */
#include "tools/simulator/fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace sim {

Fixture Fixture::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const auto fail = [&path](int line, const QString& why) {
        throw std::runtime_error(QStringLiteral("%1 line %2: %3").arg(path).arg(line).arg(why).toStdString());
    };
    static const QRegularExpression section(QStringLiteral("^\\[(.+)\\]$"));
    // Digits must come in whole pairs: "0241" and "02 41" pass, "024" does not.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2}\\s*)+$"));

    Fixture fixture;
    QString current;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (const QRegularExpressionMatch match = section.match(line); match.hasMatch()) {
            current = match.captured(1).trimmed();
            // A repeated section name keeps its earlier blocks and adds to them.
            fixture.m_blocks[current]; // an empty list is a list too
            continue;
        }
        if (current.isEmpty())
            fail(number, QStringLiteral("a block before the first [name]"));
        // The size test stops a lone quote from counting as both ends; a pair of quotes with
        // nothing between is an empty block.
        if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))) {
            fixture.addBlock(current, line.mid(1, line.size() - 2).toLatin1());
            continue;
        }
        if (!hex.match(line).hasMatch())
            fail(number, QStringLiteral("not a block in hex: %1").arg(line));
        // fromHex skips characters that are not hex digits, so only the pattern above catches
        // typing errors.
        fixture.addBlock(current, QByteArray::fromHex(line.toLatin1()));
    }
    return fixture;
}

} // namespace sim
