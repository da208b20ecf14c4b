/*
 * Turns a table of option entries into bound widgets and later checks the numbers stored for its
 * spin boxes. BuildOptionControls() walks the entries in order, remembers for each page where the
 * next control goes, and opens columns and groups as needed; makeControl() then creates, binds and
 * labels the control. SpinRangeFault() reads the same range text through the same spinRange(), so
 * the limits set on a box and those checked agree.
 */
#include "shell/maint/optioncontrols.h"

#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/datatable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace maint {

namespace {

// A spin box's range as its entry writes it, "min-max", with as many decimals as max is
// written with ("0-99.999": three).
struct SpinRange {
    // Both ends belong to the range: SpinRangeFault() accepts a value equal to either.
    double lowest;
    double highest;
    int decimals;
};

SpinRange spinRange(const QString& choices)
{
    // Every "-" splits, so neither end may be negative: "-5-10" would be read as 0 to 5.
    const QStringList range = choices.split(QLatin1Char('-'));
    const QString highest = range.value(1);
    const qsizetype point = highest.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: "99.999" has six with the point at index 2, so 6 - 2
    // - 1 gives 3. "99" has no point and gives 0.
    return {range.value(0).toDouble(), highest.toDouble(), point < 0 ? 0 : int(highest.size() - point - 1)};
}

// Where the next control of a page goes.
struct PagePlace {
    // Null until the page's first entry; a null group makes the next entry open a new group box.
    QHBoxLayout* columns = nullptr;
    QVBoxLayout* column = nullptr;
    QFormLayout* group = nullptr;
    QString section;
};

// The group's heading is bold, what it holds is not.
void plain(QWidget* widget)
{
    // Child widgets inherit the bold font of their group box. Setting the weight explicitly keeps
    // them plain, even though this runs before they are placed in the box.
    QFont font = widget->font();
    font.setBold(false);
    widget->setFont(font);
}

// Returns the control in its own type, so callers can go on with calls such as setItems(). A null
// field leaves it without source or field.
template <class Control>
Control* bound(Control* control, kit::DataSource* source, const char* field)
{
    plain(control);
    if (field) {
        control->setDataSource(source);
        control->setDataField(QString::fromLatin1(field));
    }
    return control;
}

void addLabelled(QFormLayout& form, const QString& caption, QWidget* control, QWidget* row = nullptr)
{
    auto* label = new QLabel(caption);
    plain(label);
    // The buddy is the control itself even when a wider row is laid out, so the caption's shortcut
    // key focuses the edit and not its container.
    label->setBuddy(control);   // "&&" shows one "&", as on the check boxes
    form.addRow(label, row ? row : control);
}

QWidget* makeControl(const OptionControl& c, kit::DataSource* source, QFormLayout& form)
{
    const QString caption = QString::fromUtf8(c.caption);
    const QString choices = QString::fromUtf8(c.choices);
    switch (c.kind) {
    case OptionKind::Check: {
        auto* box = bound(new kit::DbCheckBox(caption), source, c.field);
        form.addRow(box);
        return box;
    }
    case OptionKind::List: {
        auto* list = bound(new kit::DbComboBox, source, c.field);
        list->setItems(choices.split(QLatin1Char('\n')));
        addLabelled(form, caption, list);
        return list;
    }
    case OptionKind::Spin: {
        auto* spin = bound(new kit::DbSpinEdit, source, c.field);
        const SpinRange range = spinRange(choices);
        // Decimals are set before the range, because a Qt double spin box rounds its limits to the
        // decimals in force.
        spin->setDecimals(range.decimals);
        spin->setRange(range.lowest, range.highest);
        spin->setSingleStep(1);
        addLabelled(form, caption, spin);
        return spin;
    }
    case OptionKind::Date: {
        auto* date = bound(new kit::DbDateEdit, source, c.field);
        date->setCalendarPopup(true);
        addLabelled(form, caption, date);
        return date;
    }
    case OptionKind::Time: {
        auto* time = bound(new kit::DbTimeEdit, source, c.field);
        addLabelled(form, caption, time);
        return time;
    }
    case OptionKind::Edit:
    case OptionKind::Secret:
        // Both kinds share the edit built below the switch; the other kinds have returned by then.
        break;
    }
    auto* edit = bound(new kit::DbEdit, source, c.field);
    if (!choices.isEmpty())
        edit->setPictureMask(choices);
    edit->setReadOnly(c.readOnly);
    if (c.kind == OptionKind::Edit) {
        addLabelled(form, caption, edit);
        return edit;
    }
    // Dots are only how the text is displayed; the edit is bound to its field like a plain one.
    edit->setEchoMode(QLineEdit::Password);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* show = new QToolButton;
    show->setText(QStringLiteral("Show"));
    show->setCheckable(true);
    plain(show);
    // With edit as the context object, the connection ends when the edit is destroyed, so the
    // lambda never uses a dead pointer.
    QObject::connect(show, &QToolButton::toggled, edit,
                     [edit](bool on) { edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    line->addWidget(edit);
    line->addWidget(show);
    addLabelled(form, caption, edit, row);
    return edit;
}

} // namespace

QList<QWidget*> BuildOptionControls(std::span<const OptionControl> controls, kit::DataSource* source,
                                    const std::function<QWidget*(const QString& page)>& pageFor)
{
    QHash<QString, PagePlace> pages;
    QList<QWidget*> made;
    for (const OptionControl& c : controls) {
        const QString pageName = QString::fromUtf8(c.page);
        // Looked up anew for each entry, since inserting another page can move the hash's
        // contents. An entry that returns to an earlier page continues in that page's last column.
        PagePlace& p = pages[pageName];
        if (!p.columns) {
            // Runs once per page name. The widget from pageFor must have no layout yet, or Qt will
            // not install this one.
            p.columns = new QHBoxLayout(pageFor(pageName));
            p.columns->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        if (!p.column || c.newColumn) {
            p.column = new QVBoxLayout;
            p.column->setAlignment(Qt::AlignTop);
            p.columns->addLayout(p.column);
            // Without this reset, an entry of the same section would still land in the group of
            // the previous column.
            p.group = nullptr;
        }
        const QString section = QString::fromUtf8(c.section);
        // Compares with the page's latest section only, so sections A, B, A give three groups.
        if (!p.group || section != p.section) {
            auto* box = new QGroupBox(section);
            QFont heading = box->font();
            heading.setBold(true);
            box->setFont(heading);
            p.column->addWidget(box);
            p.group = new QFormLayout(box);
            p.section = section;
        }
        // One control is added per entry, so made[i] belongs to controls[i].
        made << makeControl(c, source, *p.group);
    }
    for (PagePlace& p : pages)
        p.columns->addStretch();   // the columns keep their width, the page's rest stays empty
    return made;
}

QString SpinRangeFault(std::span<const OptionControl> controls, const kit::DataTable& table)
{
    for (const OptionControl& c : controls) {
        // An unbound spin box has no stored value to check.
        if (c.kind != OptionKind::Spin || !c.field)
            continue;
        const QString field = QString::fromLatin1(c.field);
        // A field the table lacks is treated like a null one: neither counts as a fault.
        const QVariant value = table.hasField(field) ? table.value(field) : QVariant();
        if (value.isNull())
            continue;
        const SpinRange range = spinRange(QString::fromUtf8(c.choices));
        const double number = value.toDouble();
        // For "0-99.999", 99.999 passes and 100 is refused as "not from 0.000 to 99.999", the
        // limits written with the range's own decimals. The first fault in control order ends the
        // search.
        if (number < range.lowest || number > range.highest)
            return QStringLiteral("%1: %2 is not from %3 to %4")
                .arg(field, value.toString(), QString::number(range.lowest, 'f', range.decimals),
                     QString::number(range.highest, 'f', range.decimals));
    }
    return {};
}

}  // namespace maint
