#pragma once
// What a save of a PLU file carries over from the rows the table held before it, by code
// (and code type where a family keys its PLUs by both): the user groups with their texts,
// and the regular price and sale state of a PLU the register sent back at its sale price
// (a save made while a sale runs must not turn the sale price into the regular one).
//
// The receive copies the table to "<table>_Sav" before it empties it (tEcrPrg::PrgFlToTbl);
// a PLU file reads that copy once at its first block and gives each received row what it
// keeps as the row is decoded, so every row is written once. An error reading the copy fails
// the save, which leaves the table as it was. A family whose PLUs carry more PC-only columns
// (stock counts, the date a PLU was added) names them; each comes back where it was not empty.
#include "engine/recordlayout.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace platform { class Table; }

class PluSavedCopy {
public:
    // The saved copy of `table` (in its folder), or nothing when the receive made none.
    // `typeColumn`: the second key column ("Type"); empty when the code alone is the key.
    // `keptColumns`: further columns given back where the saved value is not empty.
    static std::shared_ptr<const PluSavedCopy> Load(const platform::Table& table, const QString& typeColumn = {},
                                                    const QStringList& keptColumns = {});

    // A received row (of a layout with the PLU columns "PLUCode", "Price1", "OnSale",
    // "SalePrice", "UserGroup1".."UserGroup3" and "UserGroup1Desc".."UserGroup3Desc") takes
    // the groups the table held for its key where their number was not empty; a row received
    // at the sale price of a PLU saved on sale gets its regular price and sale state back,
    // and the kept columns that were not empty.
    void apply(RecordRow& row) const;

private:
    struct Row {
        QVariant group[3], groupDesc[3];
        bool onSale = false;
        QVariant price1, salePrice;
        QVariantList kept;   // m_keptColumns' values
    };
    QPair<qint64, int> keyOf(const QVariant& code, const QVariant& type) const;

    QString m_typeColumn;
    QStringList m_keptColumns;
    QHash<QPair<qint64, int>, Row> m_rows;
};
