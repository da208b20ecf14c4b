#pragma once
// A plain grid a screen keeps inside a record's form beside its bound controls (a tax table's
// breaks): what it shows typed belongs to the record as what a box holds does; the first key
// typed into a cell puts the record into edit, as typing into a box does (✓ and ✗ offered, and
// every way out of the record posts it). When the record is posted, the cell still being typed
// in is closed and its text handed to the grid's model (the screen hears it as an edited item),
// then `take` runs: the screen takes what the grid holds into the record, or refuses the post
// (a platform::TableError, or PostAborted once it told the refusal itself). When the record is
// dropped the open cell closes unwritten and `giveBack` runs: the grid shows the record as
// stored again.

#include "shell/kit/datasource.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractItemView;

namespace kit {

class FormGrid : public QObject, public PendingEdit {
public:
    FormGrid(QAbstractItemView* grid, DataSource* source);
    ~FormGrid() override;

    std::function<void()> take;
    std::function<void()> giveBack;

    // True while the post closes the cell being typed in: a refusal of its text then refuses
    // the post (the screen's `take` throws).
    bool posting() const { return m_posting; }

    void flush() override;
    void discard() override;
    bool showsField(const QString&) const override { return false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeCell(bool keepText);
    void watchEditor(QObject* editor);
    void editRecord();
    QAbstractItemView* grid() const;

    // Held as a widget: while the view is being destroyed it is no longer a view, and its
    // viewport's last events still reach the filter.
    QPointer<QWidget> m_grid;
    QPointer<DataSource> m_source;
    bool m_posting = false;
};

}  // namespace kit
