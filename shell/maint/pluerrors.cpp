/*
 * Words the refusal of one bad PLU value and points the user to it in the grid. The constructor
 * copies the field's value as text, so the message keeps it even if the record changes later.
 * ShowInGrid marks the row, then asks the virtual message() for the wording, which each descendant
 * builds from its own parts.
 */
#include "shell/maint/pluerrors.h"

#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/fielddef.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldcaption.h"

namespace {
constexpr quint32 kBadRow = 0x0000FF;   // red

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}
// A code or price as typed: a float code of six digits or more is no "1e+05".
QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double)
        return platform::numberText(value.toDouble());
    return value.toString();
}
}  // namespace

EPLUException::EPLUException(const kit::DataTable& table, const QString& field)
    : Field(field), Value(valueText(table.value(field)))
{
}

const char* EPLUException::what() const noexcept
{
    // Kept in a member because the returned pointer must outlive this call; it holds until the
    // next what() or the object's end.
    m_what = message().toUtf8();
    return m_what.isEmpty() ? "invalid PLU value" : m_what.constData();
}

void EPLUException::ShowInGrid(kit::DbGrid* grid, kit::DataTable* table) const
{
    if (grid) {
        grid->unselectAll();
        grid->setActiveRowColor(platform::legacy::fromBgr(kBadRow));
        grid->setCurrentField(Field);
        // With no current row, as in an empty grid, nothing is selected but the message still
        // follows.
        if (grid->currentIndex().isValid())
            grid->selectRow(grid->currentIndex().row());
    }
    QString text = message();
    if (!table && grid && grid->dataSource())
        table = grid->dataSource()->dataSet();
    // Renaming the field needs both grid and table; otherwise the text keeps the field's own name.
    if (grid && table)
        text = kit::namedAsShown(grid->window(), *table, text);
    if (!text.isEmpty())
        platform::showMessage(text);
}

QString EBoolInvalid::message() const
{
    return quoted(Value) + QStringLiteral(" is not a valid entry for field ") + quoted(Field);
}

QString ERangeInvalid::message() const
{
    return quoted(Value) + QStringLiteral(" is not within the valid range ") + quoted(RangeText)
           + QStringLiteral(" for field ") + quoted(Field);
}

QString ETypeInvalid::message() const
{
    // A Range of "1 to 99,999" ends the text with " (1 to 99,999)"; an empty one adds no brackets.
    return quoted(Value) + QStringLiteral(" is not a valid Code for a ") + quoted(TypeText) + QStringLiteral(" type")
           + (Range.isEmpty() ? QString() : QStringLiteral(" (") + Range + QLatin1Char(')'));
}
