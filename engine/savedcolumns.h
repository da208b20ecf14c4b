#pragma once
// The PC-only columns a declared file keeps across a receive (FileSpec::mergeColumns, else
// every column not in the register's record), for the rows whose primary key comes back.
// tEcrPrg::MergeSavedCopy gives them back in a pass over the received table; a file with
// many rows reads the saved copy once instead (SavedColumns::Load at its first block) and
// gives each received row its columns as it is decoded, so every row is written once.
#include "engine/recordlayout.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace platform { class Table; }

// The columns `spec` keeps across a receive, in declaration order.
QStringList SavedColumnsOf(const FileSpec& spec);
// The primary key's columns of `spec` (empty when it has no index).
QStringList SavedKeyOf(const FileSpec& spec);

class SavedColumns {
public:
    // The kept columns of every row of `table`'s saved copy ("<table>_Sav" in its folder),
    // by primary key; nothing when the receive made no copy. Throws when the copy cannot be
    // read (the receive then fails and leaves the table as it was).
    static std::unique_ptr<SavedColumns> Load(const platform::Table& table, const FileSpec& spec);
    // The kept columns of the saved row with `row`'s key, empty ones too; a row whose key was
    // not saved keeps what it has.
    void apply(RecordRow& row) const;

private:
    static QString keyText(const QVariantList& values);
    void resolve(const RecordLayout* layout) const;
    QStringList m_key, m_kept;
    QHash<QString, QVariantList> m_rows;
    // the columns' places in the layout of the rows applied to, found once
    mutable const RecordLayout* m_layout = nullptr;
    mutable QList<int> m_keyAt, m_keptAt;
};
