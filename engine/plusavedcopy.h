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
// A family that lets one code (and type) stand at several places of the register's file
// names its place column too: a received row then takes what the row at its own place kept,
// or the first of its code where none was there.
#include "engine/recordlayout.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace platform { class Table; }

// How a family finds a received PLU's saved row, and what else it keeps.
struct PluSavedKey {
    QString typeColumn;    // the second key column ("Type"); empty when the code alone is the key
    QString placeColumn;   // between rows of one key, the place ("PluIndex"); empty: one row a key
    QStringList keptColumns;   // further columns given back where the saved value is not empty
    // The price in the cents the family sends (a received sale price is compared so); nullptr:
    // rounded half to even.
    qint64 (*cents)(const QVariant& price) = nullptr;
};

class PluSavedCopy {
public:
    // The saved copy of `table` (in its folder), or nothing when the receive made none.
    static std::shared_ptr<const PluSavedCopy> Load(const platform::Table& table, const PluSavedKey& key);
    static std::shared_ptr<const PluSavedCopy> Load(const platform::Table& table, const QString& typeColumn = {},
                                                    const QStringList& keptColumns = {})
    {
        return Load(table, PluSavedKey{typeColumn, {}, keptColumns});
    }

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
        QVariantList kept;   // the kept columns' values
        int place = 0;
    };
    QPair<qint64, int> keyOf(const QVariant& code, const QVariant& type) const;
    const Row* find(const RecordRow& row) const;
    qint64 cents(const QVariant& price) const;

    PluSavedKey m_key;
    QHash<QPair<qint64, int>, QList<Row>> m_rows;   // in table order
};
