/*
 * Checks text typed for a table field and finds the words of the refusal when it cannot be kept.
 * typedRefusal asks its questions in turn and stops at the first that refuses: a missing value,
 * the number rule, then the table's own refusalOfValue. keyTakenTold is a step apart: it looks for
 * the key in another row and also tells the user. Neither sets the field or posts the record.
 */
#include "shell/kit/typedvalue.h"

#include "engine/fieldtext.h"
#include "engine/recordlayout.h"
#include "platform/desktop/dialogservice.h"
#include "platform/text/messagetext.h"
#include "shell/kit/datatable.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/numberreader.h"

#include <limits>

namespace kit {

namespace {

// Float counts as a number here though columnNumberRule has no rule for it: one from
// typedNumberRule or from the box can still apply.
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

// `refusal` of `value` read from `text`: the register's words quote the value as its record
// reads it ("1"), the box's quote it as the user typed it ("+1").
QString asTyped(QString refusal, const QVariant& value, const QString& text)
{
    const QString typed = QLatin1Char('"') + platform::startOf(text.trimmed()) + QLatin1Char('"');
    const QString read = QLatin1Char('"') + ShownValue(value) + QLatin1Char('"');
    if (text.trimmed().isEmpty() || refusal.contains(typed) || read == typed)
        return refusal;
    // Only the first quoted reading is replaced: with "+1" typed and read as 1, a refusal of "1"
    // becomes one of "+1". An empty refusal has no match and stays empty, which typedRefusal takes
    // as accepted.
    if (const qsizetype at = refusal.indexOf(read); at >= 0)
        refusal.replace(at, read.size(), typed);
    return refusal;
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
    // No bounds are set, yet a rule is returned, so the text still goes through readNumber. A
    // Float column gets there only if the register or the box brings a rule.
    case platform::FieldType::LargeInt: return rule;
    case platform::FieldType::Currency:
        rule.decimals = 4;
        return rule;
    default: return std::nullopt;
    }
}

QString typedRefusal(const QWidget* screen, DataTable& table, const QString& field, const QString& text,
                     const QString& shownAs, const std::optional<platform::NumberRule>& boxRule)
{
    if (!table.isOpen() || !table.hasField(field))
        return {};
    const platform::FieldDef& def = table.fieldDef(field);
    const QString box = boxName(shownAs);
    // Asked before any number is read, so that a blank required field is told as missing and not
    // as a badly typed number.
    if (text.trimmed().isEmpty() && table.needsValue(field))
        return QStringLiteral("%1 must have a value").arg(box);
    QVariant value;
    if (isNumberColumn(def.type)) {
        // The rules are combined from column to register to box. Where none has been found so far,
        // the next one stands alone, as there is nothing to narrow.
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
    if (table.refusalOfValue) {
        const QVariant value = fieldtext::valueFromText(def, text);
        // The typed text is put back into the words before the columns are renamed for the screen;
        // without a screen the register's own names stay.
        if (const QString refusal = asTyped(table.refusalOfValue(field, value), value, text); !refusal.isEmpty())
            return screen ? namedAsShown(screen, table, refusal) : refusal;
    }
    return {};
}

bool keyTakenTold(DataTable& table, const QString& field, const QString& text, const QString& shownAs)
{
    if (!table.isOpen() || !table.hasField(field)
        || !table.keyTakenElsewhere(field, fieldtext::valueFromText(table.fieldDef(field), text)))
        return false;
    // Built to be shown and not thrown, so the handler gets the same kind of error as for a key
    // violation. Both texts go into one arg() call, so a "%2" within the first is not filled in.
    const platform::TableError taken(platform::TableError::KeyViolation,
                                     QStringLiteral("%1: another record holds \"%2\" already, and each takes one of its own")
                                         .arg(boxName(shownAs), platform::startOf(text.trimmed())),
                                     field);
    if (table.onPostError)
        table.onPostError(table, taken);
    else
        platform::messageDlg(taken.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    // True means the user has been told already, by the handler or by the message box.
    return true;
}

}  // namespace kit
