/*
 * Moves the bound table to a row matching the text as the user types; text set by the program
 * starts no search, since textEdited reports only user edits.
 */
#include "shell/kit/incrementalsearch.h"

#include "shell/kit/fieldformat.h"

namespace kit {

IncrementalSearch::IncrementalSearch(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { search(text); });
}

// False means no match, or a search not tried, as with empty text or a closed table.
bool IncrementalSearch::search(const QString& text)
{
    DataTable* t = m_source ? m_source->dataSet() : nullptr;
    if (!t || !t->isOpen() || m_field.isEmpty() || text.isEmpty() || !t->hasField(m_field))
        return false;
    const platform::FieldDef& f = t->fieldDef(m_field);
    bool found = false;
    runGuarded([&] {
        if (platform::isTextType(f.type)) {
            found = t->locate({f.name}, {text},
                              platform::LocateOption::CaseInsensitive | platform::LocateOption::PartialKey);
        } else {
            // Matched without the partial-key option: typing 12 does not ask for 120.
            const QVariant v = valueFromText(f, text);
            // Half a number or date is no value yet: wait for more typing.
            if (v.typeId() != QMetaType::QString || f.type == platform::FieldType::String)
                found = t->locate({f.name}, {v});
        }
    });
    return found;
}

}  // namespace kit
