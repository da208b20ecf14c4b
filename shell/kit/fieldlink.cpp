#include "shell/kit/fieldlink.h"

#include "shell/kit/fieldcaption.h"
#include "shell/kit/refusal.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kit {

FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control) {}

FieldLink::~FieldLink()
{
    if (m_source)
        m_source->removePendingEdit(this);
}

void FieldLink::setDataSource(DataSource* source)
{
    if (m_source) {
        m_source->removePendingEdit(this);
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        source->addPendingEdit(this);
        connect(source, &DataSource::recordChanged, this, &FieldLink::reload);
        connect(source, &DataSource::viewReset, this, &FieldLink::reload);
        connect(source, &DataSource::fieldChanged, this, &FieldLink::onFieldChanged);
        connect(source, &DataSource::stateChanged, this, &FieldLink::onStateChanged);
        connect(source, &DataSource::postFailed, this, &FieldLink::onPostFailed);
        connect(source, &QObject::destroyed, this, [this] { m_source = nullptr; });
    }
    show();
}

void FieldLink::setDataField(const QString& field)
{
    m_field = field;
    show();
}

bool FieldLink::showsField(const QString& field) const
{
    return bound() && m_field.compare(field, Qt::CaseInsensitive) == 0;
}

bool FieldLink::bound() const
{
    return m_source && !m_field.isEmpty();
}

DataTable* FieldLink::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

const platform::FieldDef* FieldLink::fieldDef() const
{
    DataTable* t = table();
    return t && t->isOpen() && !m_field.isEmpty() ? t->schema().field(m_field) : nullptr;
}

QVariant FieldLink::fieldValue() const
{
    return fieldDef() ? table()->value(m_field) : QVariant();
}

void FieldLink::reload()
{
    // An unbound control holds what the user typed, whatever the record does.
    if (bound())
        show();
}

void FieldLink::show()
{
    if (m_writing || !showValue)
        return;
    m_modified = false;
    m_loading = true;
    showValue(fieldValue());
    m_loading = false;
}

void FieldLink::onFieldChanged(const QString& field)
{
    if (field.compare(m_field, Qt::CaseInsensitive) == 0)
        reload();
}

// What was typed for a record that is cancelled goes with it: left pending, it would be
// written into whatever record comes next, or refused when the box is left later on.
void FieldLink::onStateChanged()
{
    const DataTable* t = table();
    if (t && (!t->isOpen() || t->state() == DataTable::State::Browse)) {
        m_before.clear();   // posted or dropped: the next change starts from the record as it is
        discard();
    }
}

void FieldLink::discard()
{
    if (m_modified && !m_writing)
        show();
}

bool FieldLink::restoreStored()
{
    DataTable* t = fieldDef() ? table() : nullptr;
    if (!t)
        return false;
    const bool editing = t->state() == DataTable::State::Edit || t->state() == DataTable::State::Insert;
    const QVariant stored = editing ? t->storedValue(m_field) : QVariant();
    const bool written = editing && t->value(m_field) != stored;
    const bool modified = m_modified;
    // what the control's change set, taken before the field goes back: the screen's answer to
    // the field given back (names that follow a code) is the screen's, and stays
    const QList<std::pair<QString, QVariant>> others = editing ? changedSinceEntered() : QList<std::pair<QString, QVariant>>();
    // the record takes it back first: the control then shows what the record holds
    if (written)
        runGuarded([&] { t->setValue(m_field, stored); }, m_control, t);
    for (const auto& [name, before] : others)
        if (t->value(name) != before)
            runGuarded([&] { t->setValue(name, before); }, m_control, t);
    if (!written && !modified && others.isEmpty())
        return false;
    show();
    return true;
}

// The other fields the record holds changed since the user came into the control, with what
// they held then.
QList<std::pair<QString, QVariant>> FieldLink::changedSinceEntered() const
{
    QList<std::pair<QString, QVariant>> changed;
    if (!notedForCurrentRecord())
        return changed;
    const DataTable* t = table();
    const auto& fields = t->schema().fields;
    for (size_t i = 0; i < fields.size() && int(i) < m_before.size(); ++i) {
        const QString& name = fields[i].name;
        if (name.compare(m_field, Qt::CaseInsensitive) != 0 && t->value(name) != m_before[int(i)])
            changed.append({name, m_before[int(i)]});
    }
    return changed;
}

void FieldLink::entered()
{
    if (!notedForCurrentRecord())
        noteRecordBefore();
}

void FieldLink::left()
{
    m_before.clear();
}

void FieldLink::noteRecordBefore()
{
    m_before.clear();
    const DataTable* t = fieldDef() ? table() : nullptr;
    if (!t)
        return;
    for (const platform::FieldDef& f : t->schema().fields)
        m_before << t->value(f.name);
    m_beforeRow = t->rowId();
    m_beforeInserting = t->state() == DataTable::State::Insert;
}

// Noted for another record (the user moved with the control's focus kept, or posted), it
// is nothing to give back here.
bool FieldLink::notedForCurrentRecord() const
{
    const DataTable* t = fieldDef() ? table() : nullptr;
    return t && !m_before.isEmpty() && t->state() != DataTable::State::Browse && t->rowId() == m_beforeRow
           && (t->state() == DataTable::State::Insert) == m_beforeInserting;
}

void FieldLink::onPostFailed(const QString& field)
{
    if (!m_field.isEmpty() && field.compare(m_field, Qt::CaseInsensitive) == 0)
        m_control->setFocus(Qt::OtherFocusReason);
}

bool FieldLink::userEdited()
{
    if (m_loading || !bound())
        return true;
    if (!fieldDef()) {
        reload();
        return false;
    }
    // A record not yet changed is where the control's change starts, whenever the control
    // was entered: a record posted or moved with the focus kept has left the one noted.
    const DataTable* t = table();
    if (t->state() == DataTable::State::Browse || !notedForCurrentRecord())
        noteRecordBefore();
    // Going into edit re-reads the record; what the user just typed must stay.
    m_writing = true;
    bool ok = false;
    const bool ran = runGuarded([&] { ok = m_source->edit(); }, m_control, table());
    m_writing = false;
    if (!ran || !ok) {
        reload();
        return false;
    }
    m_modified = true;
    return true;
}

void FieldLink::flush()
{
    if (!m_modified || !fieldDef())
        return;
    if (checkControl)
        checkControl();
    m_writing = true;
    try {
        table()->setValue(m_field, readControl());
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}

bool FieldLink::commit()
{
    const QPointer<QWidget> goingTo = QApplication::focusWidget();
    if (runGuarded([this] { flush(); }, m_control, table()))
        return true;
    noteRefusal(m_control, goingTo);
    m_control->setFocus(Qt::OtherFocusReason);
    return false;
}

void FieldLink::refuse(const QString& message, platform::MessageKind kind)
{
    const DataTable* t = table();
    const QString caption = t && bound() ? fieldCaption(m_control->window(), *t, m_field) : m_field;
    tellRefusal(m_control, [&] { platform::messageDlg(namingField(caption, message), kind, platform::MessageButton::Ok); });
}

}  // namespace kit
