#include "registers/sharp/sharplabeltexts.h"

#include "platform/table/table.h"

namespace sharp {

namespace {

bool readLabel(const QVariant& value, NonNumericLabel nonNumeric, int& label)
{
    if (nonNumeric == NonNumericLabel::CountAsZero) {
        label = value.toInt();
        return true;
    }
    bool ok = false;
    label = value.toString().trimmed().toInt(&ok);
    return ok;
}

}  // namespace

QHash<int, QString> LabelTexts(platform::Table& table, NonNumericLabel nonNumeric)
{
    QHash<int, QString> texts;
    for (bool more = table.first(); more; more = table.next()) {
        int label = 0;
        if (readLabel(table.value(QStringLiteral("Label")), nonNumeric, label) && !texts.contains(label))
            texts.insert(label, table.value(QStringLiteral("Description")).toString());
    }
    return texts;
}

}  // namespace sharp
