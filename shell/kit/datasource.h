#pragma once
// The link between one DataTable and the controls bound to it (grid, navigator, field
// controls, record counters). It turns the table's changes into signals and gathers what
// the controls hold before a post.

#include "shell/kit/datatable.h"

#include <QObject>

namespace kit {

// A bound control that may hold a value the user typed but has not written yet.
class PendingEdit {
public:
    virtual ~PendingEdit() = default;
    // The record is about to be posted: what the control holds, written or not, is checked as
    // the screen checks it when the user leaves the control (may throw PostAborted, the
    // refusal told).
    virtual void checkBeforePost() {}
    // Writes the pending value to the table (may throw platform::TableError).
    virtual void flush() = 0;
    // The record is being cancelled: the pending value goes with it, unwritten.
    virtual void discard() = 0;
    // Whether the user sees and types `field` here (a box bound to it, a grid column).
    virtual bool showsField(const QString& field) const = 0;
};

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataTable* table, QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataTable* table);
    DataTable* dataSet() const { return m_table; }
    // Puts the table into edit state when it is open and browsing (an empty view takes a
    // new record); true when the table can now take values.
    bool edit();
    // Tells the controls that anything may have changed (after work on the cursor itself).
    void resync();

    void addPendingEdit(PendingEdit* control)
    {
        m_controls.append(control);
        ++m_controlsChanged;
    }
    void removePendingEdit(PendingEdit* control)
    {
        m_controls.removeAll(control);
        ++m_controlsChanged;
    }

signals:
    // The view changed as a whole: opened, closed, index, filter, range, master row.
    void viewReset();
    // Rows were written, added or removed; the view's definition is the same.
    void rowsChanged();
    void stateChanged();
    // The current record is another one, or its values were reloaded.
    void recordChanged();
    void fieldChanged(const QString& field);
    // Any of the above: the counters' moment.
    void dataChange();
    // A post failed on `field` (empty when no field is at fault).
    void postFailed(const QString& field);

private:
    friend class DataTable;
    void announce(int changes, bool stateChanged);
    void flushControls();
    void discardControls();
    bool showsField(const QString& field) const;

    DataTable* m_table = nullptr;
    QList<PendingEdit*> m_controls;
    quint64 m_controlsChanged = 0;   // a control's check may unbind others: then each is looked for
};

}  // namespace kit
