#pragma once
// The form of an item code in the Sharp 600/700 PLU, stock and dynamic UPC reports. The
// register sends 14 digits whose leading digits give the form ("00000000" a PLU, "1" an
// EAN-13, "200000" an EAN-8, "50" a UPC-A, "60000000" a UPC-E, tested in that order, the
// prefixes of the programming tables, sharpplucode.h); the report keeps every digit after
// the prefix (a PLU has six here, the programming file five). Digits no prefix matches keep
// all 14 and have no form.
#include <QHash>
#include <QString>
#include <QVariant>

#include <array>

namespace platform { class Table; }

namespace sharp600 {

struct ItemCode {
    qint64 code = 0;   // the report's PLUCode
    int type = -1;     // the programming tables' type number: 0 PLU .. 4 UPC-E, -1 no form
    // The report tables' text of the form: "PLU", "EAN_13", "EAN_8", "UPC_A", "UPC_E"; empty
    // without one.
    QString typeText() const;
    bool hasForm() const { return type >= 0; }
};

ItemCode ClassifyItemCode(qint64 digits);

// The text of type number `type`; empty for any other number.
QString ItemCodeTypeText(int type);
// The type number of a form's text ("PLU" 0 .. "UPC_E" 4); -1 for any other text.
int ItemCodeTypeOf(const QString& text);

// What the reports read of an item's row in the machine's PLU or dynamic UPC programming
// table.
struct ItemRow {
    QString description;
    std::array<QString, 5> priceNames;   // PriceName2 .. PriceName6
    int deptNumber = 0;
    QVariant price1;                     // null: the table has none
    bool negative = false;               // Sign: the item sells at minus its price
};

// The rows of a programming table of items by code and form, read once a poll (the reports
// look every item up). A code and its form identify an item: a PLU 123456 and a UPC-E 123456
// are two.
class ItemCatalogue {
public:
    // Read from the table `open()` gives (a std::unique_ptr, null for none) the first time
    // since the last clear: a report asks for every item, a poll reads the table once.
    template <class Open>
    const ItemCatalogue& readOnce(Open open)
    {
        if (!m_loaded)
            read(open().get());
        return *this;
    }
    void clear()
    {
        m_rows.clear();
        m_loaded = false;
    }
    const ItemRow* find(const ItemCode& code) const;
    // The name a report gives `code` on price level `level`: its Description, or on levels
    // 2 to 6 its PriceName of the level when `levelNames`; "Undefined" for a code the table
    // lacks or without a form.
    QString name(const ItemCode& code, int level, bool levelNames) const;

    static QString undefined() { return QStringLiteral("Undefined"); }

private:
    // Every row of `table`; nothing when it is null. Columns the table lacks stay empty.
    void read(platform::Table* table);

    QHash<QPair<qint64, int>, ItemRow> m_rows;
    bool m_loaded = false;
};

}  // namespace sharp600
