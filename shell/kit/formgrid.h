#pragma once
// A plain grid a screen keeps inside a record's form beside its bound controls (a tax table's
// breaks): what it shows typed belongs to the record as what a box holds does; a cell typed in
// and left puts the record into edit (its grid's own delegate, set before). When the record
// is posted, the cell still being typed in is closed and its text handed to the grid's model
// (the screen hears it as an edited item), then `take` runs: the screen takes what the grid
// holds into the record, or refuses the post (a platform::TableError, or PostAborted once it
// told the refusal itself). When the record is dropped the open cell closes unwritten and
// `giveBack` runs: the grid shows the record as stored again.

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

private:
    void closeCell(bool keepText);

    QPointer<QAbstractItemView> m_grid;
    QPointer<DataSource> m_source;
    bool m_posting = false;
};

}  // namespace kit
