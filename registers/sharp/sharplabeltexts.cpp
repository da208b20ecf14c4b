/*
 * Walks the table once from its first row, testing for a known label before inserting, because
 * QHash::insert would replace the earlier row's text with the later one.
 */
#include "registers/sharp/sharplabeltexts.h"

#include "platform/table/table.h"

namespace sharp {

QHash<int, QString> LabelTexts(platform::Table& table)
{
    QHash<int, QString> texts;
    for (bool more = table.first(); more; more = table.next()) {
        bool ok = false;
        const int label = table.value(QStringLiteral("Label")).toString().trimmed().toInt(&ok);
        if (ok && !texts.contains(label))
            texts.insert(label, table.value(QStringLiteral("Description")).toString());
    }
    return texts;
}

}  // namespace sharp
