#include "shell/kit/typedvalue.h"

#include "engine/fieldtext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/text/messagetext.h"
#include "shell/kit/datatable.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/numberreader.h"

#include <limits>

namespace kit {

namespace {

bool isNumberColumn(platform::FieldType type)
{
    switch (type) {
    case platform::FieldType::Integer:
    case platform::FieldType::Word:
    case platform::FieldType::AutoInc:
    case platform::FieldType::LargeInt:
    case platform::FieldType::Float:
    case platform::FieldType::Currency: return true;
    default: return false;
    }
}

}  // namespace

std::optional<platform::NumberRule> columnNumberRule(const platform::FieldDef& field)
{
    platform::NumberRule rule;
    rule.ofRegister = false;
    switch (field.type) {
    case platform::FieldType::Integer:
    case platform::FieldType::AutoInc:
        rule.least = std::numeric_limits<qint32>::min();
        rule.most = std::numeric_limits<qint32>::max();
        return rule;
    case platform::FieldType::Word:
        rule.least = 0;
        rule.most = 65535;
        return rule;
    case platform::FieldType::LargeInt: return rule;
    case platform::FieldType::Currency:
        rule.decimals = 4;
        return rule;
    default: return std::nullopt;
    }
}

QString typedRefusal(const QWidget* screen, DataTable& table, const QString& field, const QString& text,
                     const QString& shownAs, const std::optional<platform::NumberRule>& boxRule, const QString& format)
{
    if (!table.isOpen() || !table.hasField(field))
        return {};
    const platform::FieldDef& def = table.fieldDef(field);
    const QString box = boxName(shownAs);
    if (text.trimmed().isEmpty() && table.needsValue(field))
        return QStringLiteral("%1 must have a value").arg(box);
    // a time is what the time reading takes, never what else the table makes of the text
    // ("12,50" is no 12:30)
    if (def.type == platform::FieldType::Time && !text.trimmed().isEmpty()
        && fieldtext::valueFromText(def, text).typeId() != QMetaType::QTime)
        return platform::doesNotFit(text.trimmed(), shownAs, timeTakesInWords(def, format));
    QVariant value;
    if (isNumberColumn(def.type)) {
        std::optional<platform::NumberRule> rule = columnNumberRule(def);
        if (table.typedNumberRule)
            if (const std::optional<platform::NumberRule> held = table.typedNumberRule(field))
                rule = rule ? platform::narrowed(*held, *rule) : held;
        if (boxRule)
            rule = rule ? platform::narrowed(*boxRule, *rule) : boxRule;
        if (rule) {
            const platform::TypedNumber read = platform::readNumber(text, *rule, box);
            if (!read.read())
                return read.refusal;
        }
    }
    if (table.refusalOfValue)
        if (const QString refusal = table.refusalOfValue(field, fieldtext::valueFromText(def, text)); !refusal.isEmpty())
            return screen ? namedAsShown(screen, table, refusal) : refusal;
    return {};
}

bool keyTakenTold(DataTable& table, const QString& field, const QString& text, const QString& shownAs)
{
    if (!table.isOpen() || !table.hasField(field)
        || !table.keyTakenElsewhere(field, fieldtext::valueFromText(table.fieldDef(field), text)))
        return false;
    const platform::TableError taken(platform::TableError::KeyViolation,
                                     QStringLiteral("%1: another record holds \"%2\" already, and each takes one of its own")
                                         .arg(boxName(shownAs), platform::startOf(text.trimmed())),
                                     field);
    if (table.onPostError)
        table.onPostError(table, taken);
    else
        platform::messageDlg(taken.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    return true;
}

}  // namespace kit
