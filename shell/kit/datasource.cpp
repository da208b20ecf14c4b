/*
 * Relays one table's changes to its listeners as signals, and hands the table's flush and discard
 * requests to the registered controls. Source and table hold plain pointers to each other;
 * whichever is destroyed first clears the other's.
 */
#include "shell/kit/datasource.h"

#include <algorithm>

namespace kit {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(DataTable* table, QObject* parent) : QObject(parent)
{
    setDataSet(table);
}

DataSource::~DataSource()
{
    if (m_table)
        m_table->m_sources.removeAll(this);
}

void DataSource::setDataSet(DataTable* table)
{
    // Setting the same table again emits nothing and cannot list this source twice.
    if (table == m_table)
        return;
    if (m_table)
        m_table->m_sources.removeAll(this);
    m_table = table;
    if (m_table)
        m_table->m_sources.append(this);
    resync();
}

bool DataSource::edit()
{
    if (!m_table || !m_table->isOpen())
        return false;
    if (m_table->state() == DataTable::State::Browse)
        m_table->edit();
    return m_table->state() == DataTable::State::Edit || m_table->state() == DataTable::State::Insert;
}

void DataSource::resync()
{
    announce(DataTable::ViewChange | DataTable::RecordChange, true);
}

void DataSource::announce(int changes, bool stateChanged)
{
    // With both bits set only viewReset goes out, not rowsChanged.
    if (changes & DataTable::ViewChange)
        emit viewReset();
    else if (changes & DataTable::RowsChange)
        emit rowsChanged();
    if (stateChanged)
        emit this->stateChanged();
    if (changes != DataTable::NoChange || stateChanged)
        emit recordChanged();
    emit dataChange();
}

// The screen's checks first: a value one refuses is not written into the record.
void DataSource::flushControls()
{
    // A copy, because a check may bind or unbind controls mid-loop.
    const QList<PendingEdit*> controls = m_controls;
    const quint64 bound = m_controlsChanged;
    // While the count stands, the list is not searched; once it moves, say from 5 to 6, each
    // remaining pointer is looked up before use, as its control may be gone.
    const auto stillBound = [&](PendingEdit* c) { return m_controlsChanged == bound || m_controls.contains(c); };
    for (PendingEdit* c : controls)
        if (stillBound(c))
            c->checkBeforePost();
    for (PendingEdit* c : controls)
        if (stillBound(c))
            c->flush();
}

bool DataSource::showsField(const QString& field) const
{
    return std::any_of(m_controls.cbegin(), m_controls.cend(), [&](const PendingEdit* c) { return c->showsField(field); });
}

void DataSource::discardControls()
{
    const QList<PendingEdit*> controls = m_controls;
    for (PendingEdit* c : controls)
        c->discard();
}

}  // namespace kit
