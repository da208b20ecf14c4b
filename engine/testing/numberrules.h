#pragma once
// The rule each programming file gives a number typed into one of its fields
// (tEcrPrg::TypedNumberRule) is what the register's own check of a row takes: a row holding
// the rule's least or most in the field passes the check (or is refused for another field),
// and one unit past either end is refused. A box refuses as it is left what the post would
// refuse, in words of that range, so the two must say the same.
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/tableschema.h"
#include "platform/table/table.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace numberrules {

// A row of `table` (appended) with every field empty of a user's value: numbers 0, texts
// empty, flags clear.
inline void AppendZeroRow(platform::Table& table)
{
    table.append();
    for (const platform::FieldDef& f : table.schema().fields) {
        switch (f.type) {
        case platform::FieldType::Integer:
        case platform::FieldType::Word:
        case platform::FieldType::LargeInt:
        case platform::FieldType::Float:
        case platform::FieldType::Currency: table.setValue(f.name, 0); break;
        case platform::FieldType::Boolean: table.setValue(f.name, false); break;
        default: break;
        }
    }
}

// `units` of the rule's last decimal as the column holds them; nothing where a double would
// not hold them exactly.
inline std::optional<QVariant> ValueOf(qint64 units, int decimals, platform::FieldType type)
{
    if (decimals == 0 && type != platform::FieldType::Float && type != platform::FieldType::Currency)
        return QVariant(units);
    if (std::llabs(units) > (qint64(1) << 52))
        return std::nullopt;
    return QVariant(double(units) / std::pow(10.0, decimals));
}

// What a file's row needs beside the zeros to hold `units` in `column` (a menu entry's PLU
// needs an entry type that keeps one), set on the row being appended to `table`; the zero
// row stands for a field that needs nothing else.
using NumberRuleRow =
    std::function<void(const QString& className, const QString& column, qint64 units, platform::Table& table)>;

// Every file class whose name starts with `classPrefix`: each number field with a rule.
// Gives how many fields were checked.
inline int ExpectEveryNumberRuleIsWhatTheRegisterTakes(const QString& classPrefix, const NumberRuleRow& inUse = {})
{
    int checked = 0;
    for (const QString& name : EcrPrgClasses().names()) {
        if (!name.startsWith(classPrefix, Qt::CaseInsensitive))
            continue;
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(name);
        const FileSpec* spec = prg ? prg->Spec() : nullptr;
        if (!spec || spec->layout.fields.empty())
            continue;   // a file the register software lists but keeps no table of
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        if (!CreateOrRestructureTable(folder.path(), prg->GetFieldDefs(), prg->GetIndexDefs(), QStringLiteral("t.dat"))) {
            ADD_FAILURE() << "no table: " << LastTableError().toStdString();
            continue;
        }
        platform::Table table(folder.path(), QStringLiteral("t.dat"));
        table.open();
        for (const FieldSpec& f : spec->layout.fields) {
            if (!f.column)
                continue;
            const QString column = QString::fromLatin1(f.column);
            const std::optional<platform::NumberRule> rule = prg->TypedNumberRule(column);
            if (!rule)
                continue;
            SCOPED_TRACE(f.column);
            ++checked;
            const platform::FieldType type = table.fieldDef(column).type;
            const auto check = [&](qint64 units) -> std::optional<QString> {
                const std::optional<QVariant> value = ValueOf(units, rule->decimals, type);
                if (!value)
                    return std::nullopt;
                AppendZeroRow(table);
                // every other number within its own rule (a place numbered from 1), so the
                // check speaks of the field tried rather than of a 0 its neighbour cannot hold
                for (const FieldSpec& other : spec->layout.fields)
                    if (other.column && other.column != f.column)
                        if (const std::optional<platform::NumberRule> its = prg->TypedNumberRule(QString::fromLatin1(other.column)))
                            if (its->least > 0 || its->most < 0)
                                if (const std::optional<QVariant> inside = ValueOf(its->least > 0 ? its->least : its->most, its->decimals,
                                                                                   table.fieldDef(QString::fromLatin1(other.column)).type))
                                    table.setValue(QString::fromLatin1(other.column), *inside);
                if (inUse)
                    inUse(name, column, units, table);
                QString fault;
                try {
                    table.setValue(column, *value);
                    fault = prg->CheckTableRow(table);
                } catch (const std::exception& e) {
                    fault = QString::fromUtf8(e.what());
                }
                table.cancel();
                return fault;
            };
            // the field by its whole name ("Tare", not the "TareNumber" beside it)
            const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(column)),
                                           QRegularExpression::CaseInsensitiveOption);
            const auto namesIt = [&named](const QString& fault) { return fault.contains(named); };
            for (const qint64 end : {rule->least, rule->most})
                if (const std::optional<QString> fault = check(end); fault && namesIt(*fault)) {
                    ADD_FAILURE() << "the rule takes " << end << " units, the register's check refuses it: "
                                  << fault->toStdString();
                }
            if (rule->most < std::numeric_limits<qint64>::max())
                if (const std::optional<QString> fault = check(rule->most + 1); fault && fault->isEmpty()) {
                    ADD_FAILURE() << "the rule refuses " << rule->most + 1 << " units, the register's check takes it";
                }
            if (rule->least > std::numeric_limits<qint64>::min())
                if (const std::optional<QString> fault = check(rule->least - 1); fault && fault->isEmpty()) {
                    ADD_FAILURE() << "the rule refuses " << rule->least - 1 << " units, the register's check takes it";
                }
        }
    }
    return checked;
}

}  // namespace numberrules
