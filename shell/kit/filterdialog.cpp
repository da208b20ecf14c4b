/*
 * Lets a user type one search text per field of a table and turns those texts into a single filter
 * set on that table. One line edit serves every field: its text is stored in m_conditions under
 * m_shownField when another field is selected or OK is pressed, and the newly selected field's
 * text then replaces it. On OK, apply() has buildFilter() parse each stored text through
 * conditionFor() and join the results. setTable() has to come first, since it fills the field list
 * and drops earlier conditions.
 */
#include "shell/kit/filterdialog.h"

#include "platform/text/messagetext.h"

#include "shell/kit/fieldformat.h"

#include "platform/desktop/dialogservice.h"
#include "platform/text/messagetext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kit {

using platform::Filter;
using platform::TableError;

FilterDialog::FilterDialog(QWidget* parent)
    : QDialog(parent), m_fields(new QListWidget(this)), m_value(new QLineEdit(this)),
      m_match(new QButtonGroup(this)), m_caseSensitive(new QCheckBox(tr("Case Sensitive"), this)),
      m_combine(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Filter By Field"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Fields"), this), 0, 0);
    grid->addWidget(m_fields, 1, 0, 4, 1);
    grid->addWidget(new QLabel(tr("Search Value"), this), 0, 1);
    grid->addWidget(m_value, 1, 1);

    auto* matchBox = new QGroupBox(tr("Match Type"), this);
    auto* matchLayout = new QVBoxLayout(matchBox);
    auto* start = new QRadioButton(tr("Start of Field"), matchBox);
    auto* exact = new QRadioButton(tr("Exact Match"), matchBox);
    // Button ids are the Match values themselves, so buildFilter() can cast checkedId() straight
    // back and setMatch() can look a button up.
    m_match->addButton(start, int(Match::StartOfField));
    m_match->addButton(exact, int(Match::Exact));
    start->setChecked(true);
    matchLayout->addWidget(start);
    matchLayout->addWidget(exact);
    matchLayout->addWidget(m_caseSensitive);
    grid->addWidget(matchBox, 2, 1);

    auto* combineBox = new QGroupBox(tr("Records must match"), this);
    auto* combineLayout = new QVBoxLayout(combineBox);
    auto* all = new QRadioButton(tr("All fields"), combineBox);
    auto* any = new QRadioButton(tr("Any field"), combineBox);
    // Id 1 means all and 0 means any; setMatchAll() and buildFilter() both depend on these
    // numbers.
    m_combine->addButton(all, 1);
    m_combine->addButton(any, 0);
    all->setChecked(true);
    combineLayout->addWidget(all);
    combineLayout->addWidget(any);
    grid->addWidget(combineBox, 3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ResetRole triggers neither accepted nor rejected, so clearing leaves the dialog open.
    QPushButton* clear = buttons->addButton(tr("Clear All"), QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, &FilterDialog::clearConditions);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The text being edited is not in m_conditions until stored, so apply() would miss it
        // without this call. A false result from apply() keeps the dialog open.
        storeShown();
        if (apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 2);

    connect(m_fields, &QListWidget::currentTextChanged, this, [this](const QString& field) {
        // Store first: showField() changes m_shownField and overwrites the edit, which would lose
        // the text typed for the previous field.
        storeShown();
        showField(field);
    });
}

void FilterDialog::setTable(DataTable* table)
{
    m_table = table;
    m_conditions.clear();
    // Reset before the list is cleared, because losing the current row can fire
    // currentTextChanged, and storeShown() would then file the old table's text among the new
    // conditions.
    m_shownField.clear();
    m_fields->clear();
    if (table)
        m_fields->addItems(table->fieldNames());   // in field-number order
}

void FilterDialog::setCondition(const QString& field, const QString& text)
{
    // Blank text removes the entry, so a field without a condition has no key.
    if (text.trimmed().isEmpty())
        m_conditions.remove(field);
    else
        m_conditions.insert(field, text);
    if (field == m_shownField)
        m_value->setText(text);
}

void FilterDialog::clearConditions()
{
    m_conditions.clear();
    // The edit must be emptied too, or the next storeShown() would put its text back.
    m_value->clear();
}

void FilterDialog::setMatch(Match match)
{
    m_match->button(int(match))->setChecked(true);
}

void FilterDialog::setCaseSensitive(bool on)
{
    m_caseSensitive->setChecked(on);
}

void FilterDialog::setMatchAll(bool all)
{
    m_combine->button(all ? 1 : 0)->setChecked(true);
}

void FilterDialog::storeShown()
{
    if (!m_shownField.isEmpty())
        setCondition(m_shownField, m_value->text());
}

void FilterDialog::showField(const QString& field)
{
    m_shownField = field;
    m_value->setText(m_conditions.value(field));
}

// Splits the text at "or" and "and" surrounded by whitespace, so "Oregon" stays whole while "rock
// and roll" becomes two terms. Throws TableError when a term has a misplaced "%" or does not fit
// the field's type.
Filter FilterDialog::conditionFor(const platform::FieldDef& field, const QString& text, Match match, bool caseSensitive)
{
    // "a or b and c" reads left to right.
    static const QRegularExpression joiner(QStringLiteral("\\s+(or|and)\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const Filter::Case cs = caseSensitive ? Filter::Case::Sensitive : Filter::Case::Insensitive;
    auto term = [&](const QString& raw) -> Filter {
        const QString t = raw.trimmed();
        // Tested before the field type, so the word null is a null test in text fields too.
        if (t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            return Filter::isNull(field.name);
        const int wildcard = int(t.indexOf(QLatin1Char('%')));
        // Checks the first "%", so both "a%b" and "a%%" are refused.
        if (wildcard >= 0 && wildcard != t.size() - 1)
            throw TableError(TableError::BadValue,
                             QStringLiteral("\"%1\": a \"%\" may only close a value").arg(t), field.name);
        if (wildcard >= 0) {
            const QString prefix = t.left(wildcard);
            // "Sm%" is a prefix search even under Exact Match, and a lone "%" accepts whatever is
            // not null.
            return prefix.isEmpty() ? Filter::notNull(field.name) : Filter::startsWith(field.name, prefix, cs);
        }
        if (platform::isTextType(field.type))
            return match == Match::Exact ? Filter::eq(field.name, t, cs) : Filter::startsWith(field.name, t, cs);
        const QVariant v = valueFromText(field, t);
        // A result that is still a string means the text could not be converted to the field's
        // type.
        if (v.typeId() == QMetaType::QString)
            throw TableError(TableError::BadValue, platform::doesNotFit(t, field.name, platform::takesInWords(field)),
                             field.name);
        return Filter::eq(field.name, v);
    };
    Filter result;
    int from = 0;
    QString op;
    auto it = joiner.globalMatch(text);
    auto combine = [&](const Filter& f) {
        if (result.isEmpty())
            result = f;
        else
            result = op.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0 ? (result && f) : (result || f);
    };
    while (it.hasNext()) {
        const auto m = it.next();
        combine(term(text.mid(from, m.capturedStart() - from)));
        // Set after combine(), since op must hold the joiner in front of the term being added. For
        // "a or b and c", b is joined with "or", then c with "and", giving (a or b) and c.
        op = m.captured(1);
        from = int(m.capturedEnd());
    }
    combine(term(text.mid(from)));
    return result;
}

Filter FilterDialog::buildFilter() const
{
    Filter result;
    if (!m_table)
        return result;
    const Match match = Match(m_match->checkedId());
    const bool all = m_combine->checkedId() == 1;
    // Each field's filter is finished before it is joined, so "a or b" in one field and "c" in
    // another give (a or b) and c under All fields. Stored names that are not in the schema are
    // ignored.
    for (const platform::FieldDef& f : m_table->schema().fields) {
        const QString text = m_conditions.value(f.name);
        if (text.trimmed().isEmpty())
            continue;
        const Filter one = conditionFor(f, text, match, m_caseSensitive->isChecked());
        result = result.isEmpty() ? one : (all ? (result && one) : (result || one));
    }
    return result;
}

bool FilterDialog::apply()
{
    if (!m_table)
        return false;
    // An empty filter is passed on when no field has a condition. A TableError from conditionFor()
    // is thrown inside this lambda, before setFilter() is reached.
    return runGuarded([this] { m_table->setFilter(buildFilter()); });
}

bool FilterDialog::execute()
{
    // Selecting a row sets m_shownField through the list's signal; without it, storeShown() would
    // discard what the user types.
    if (m_fields->count() > 0 && !m_fields->currentItem())
        m_fields->setCurrentRow(0);
    return platform::dialogService().execDialog(*this) == QDialog::Accepted;
}

}  // namespace kit
