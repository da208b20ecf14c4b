#include "shell/kit/fieldlink.h"

#include "shell/kit/fieldcaption.h"
#include "shell/kit/refusal.h"
#include "shell/kit/typedvalue.h"

#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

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
        m_changedEarlier.clear();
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
    const QList<std::pair<QString, QVariant>> others =
        editing ? changedSinceEntered() + changedOnEarlierVisits() : QList<std::pair<QString, QVariant>>();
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

// The fields the control's change set on earlier visits that still hold what it set them to
// (and were not changed on this one, which changedSinceEntered gives), with what they held
// before.
QList<std::pair<QString, QVariant>> FieldLink::changedOnEarlierVisits() const
{
    QList<std::pair<QString, QVariant>> changed;
    const DataTable* t = fieldDef() ? table() : nullptr;
    if (!t || !isCurrentRecord(m_changedRow, m_changedInserting))
        return changed;
    const bool noted = notedForCurrentRecord();
    const auto& fields = t->schema().fields;
    for (const Changed& c : m_changedEarlier) {
        if (!t->hasField(c.field) || t->value(c.field) != c.setTo)
            continue;
        const auto at = std::find_if(fields.cbegin(), fields.cend(), [&](const platform::FieldDef& f) {
            return f.name.compare(c.field, Qt::CaseInsensitive) == 0;
        });
        const int i = int(at - fields.cbegin());
        if (noted && i < m_before.size() && t->value(c.field) != m_before[i])
            continue;   // changed on this visit too: changedSinceEntered gives it back
        changed.append({c.field, c.before});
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
    keepChangesOfThisVisit();
    m_before.clear();
}

// Leaving the control, what its change set in other fields stays given back by its Esc when
// the user comes back to it: the first value each field held before is the one to give back.
void FieldLink::keepChangesOfThisVisit()
{
    const QList<std::pair<QString, QVariant>> changed = changedSinceEntered();
    if (changed.isEmpty())
        return;
    const DataTable* t = table();
    if (!isCurrentRecord(m_changedRow, m_changedInserting)) {
        m_changedEarlier.clear();
        m_changedRow = t->rowId();
        m_changedInserting = t->state() == DataTable::State::Insert;
    }
    for (const auto& [name, before] : changed) {
        const auto held = std::find_if(m_changedEarlier.begin(), m_changedEarlier.end(),
                                       [&](const Changed& c) { return c.field.compare(name, Qt::CaseInsensitive) == 0; });
        if (held == m_changedEarlier.end())
            m_changedEarlier.append({name, before, t->value(name)});
        else
            held->setTo = t->value(name);
    }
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
    return !m_before.isEmpty() && isCurrentRecord(m_beforeRow, m_beforeInserting);
}

// Whether the record being edited is the one at `row` (a new one when `inserting`).
bool FieldLink::isCurrentRecord(qint64 row, bool inserting) const
{
    const DataTable* t = fieldDef() ? table() : nullptr;
    return t && t->state() != DataTable::State::Browse && t->rowId() == row
           && (t->state() == DataTable::State::Insert) == inserting;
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

void FieldLink::checkBeforePost()
{
    // nothing typed to read and no check of its own: a batch posting row after row asks
    // every box of the screen, so this costs nothing more
    if ((!leavingCheck && (!typedText || !m_modified)) || !fieldDef())
        return;
    m_checkingPost = true;
    const auto done = qScopeGuard([this] { m_checkingPost = false; });
    if (!typedTaken() || (leavingCheck && !leavingCheck()))
        throw PostAborted(platform::TableError(platform::TableError::BadValue,
                                               QStringLiteral("Field '%1' refused its value").arg(m_field), m_field));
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

bool FieldLink::typedTaken()
{
    DataTable* t = fieldDef() ? table() : nullptr;
    if (!t || !typedText || !m_modified)
        return true;
    const QString caption = shownCaption();
    const QString refusal = typedRefusal(m_control->window(), *t, m_field, typedText(), caption,
                                         ownNumberRule ? ownNumberRule() : std::nullopt, displayFormat);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    bool taken = false;
    refuseTold([&] { taken = keyTakenTold(*t, m_field, typedText(), caption); }, [&] { return taken; });
    return !taken;
}

void FieldLink::refuseTold(const std::function<void()>& tell, const std::function<bool()>& told)
{
    attemptOrRefuse(m_control, [&] {
        tell();
        return !told();
    });
    // refused by a post, the control is not being left: only the move that posted (a click
    // on a grid row) is stopped
    if (m_checkingPost && told())
        forgetRefusalOf(m_control);
}

QString FieldLink::shownCaption() const
{
    const DataTable* t = table();
    QString caption = controlCaption(m_control->window(), m_control);
    if (caption.isEmpty())
        caption = t && bound() ? fieldCaption(m_control->window(), *t, m_field) : m_field;
    return caption;
}

bool FieldLink::commit()
{
    // the one check of what was typed, then the screen's own of the box left (or Return): a
    // value either refuses is not written
    if (fieldDef() && (!typedTaken() || (leavingCheck && !leavingCheck())))
        return false;
    return attemptOrRefuse(m_control, [this] { return runGuarded([this] { flush(); }, m_control, table()); });
}

void FieldLink::refuse(const QString& message, platform::MessageKind kind)
{
    const QString caption = shownCaption();
    tellRefusal(m_control, [&] { platform::messageDlg(namingField(caption, message), kind, platform::MessageButton::Ok); });
    // refused by a post, the control is not being left: only the move that posted (a click
    // on a grid row) is stopped
    if (m_checkingPost)
        forgetRefusalOf(m_control);
}

}  // namespace kit
