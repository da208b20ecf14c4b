/*
 * Builds the quoted caption or the column-and-row name by which a refusal points to a box or a
 * cell.
 */
#include "shell/kit/numberreader.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace kit {

QString boxName(const QString& caption)
{
    return QLatin1Char('"') + caption + QLatin1Char('"');
}

QString cellName(const QAbstractItemView* grid, const QModelIndex& index)
{
    const QAbstractItemModel* model = grid->model();
    const QString title = model->headerData(index.column(), Qt::Horizontal).toString().simplified();
    const auto* table = qobject_cast<const QTableView*>(grid);
    if (table && table->verticalHeader()->isVisible())
        return QStringLiteral("%1, row %2").arg(title, model->headerData(index.row(), Qt::Vertical).toString());
    // The cell itself is skipped, so the row is named by the first filled read-only cell from the
    // left. When there is none, the row number counted from 1 is used: index 2 gives "row 3".
    for (int column = 0; column < model->columnCount(index.parent()); ++column) {
        const QModelIndex cell = model->index(index.row(), column, index.parent());
        const QString text = cell.data().toString().trimmed();
        if (column != index.column() && !(cell.flags() & Qt::ItemIsEditable) && !text.isEmpty())
            return QStringLiteral("%1, %2").arg(title, text);
    }
    return QStringLiteral("%1, row %2").arg(title).arg(index.row() + 1);
}

}  // namespace kit
