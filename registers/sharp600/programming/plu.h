#pragma once
// "PLU/UPC" (file 17) of the Sharp 600 and 700: one record a PLU or bar code. A fixed part of
// 52 bytes (the code with its type prefix, department, flags, groups, kitchen routing) and
// parts the register sizes in its file allocation: prices (3 bytes a level, 1 to 6), names
// (one of 16 bytes or six), stock (8 bytes or none), the CVM byte and kitchen texts (none,
// one or six of 12). The record is the sum of those sizes; sizes this layout cannot place
// fail the send or save, naming the field.
//
// The PC keeps more than the register: the PLU's place in the register's file (PluIndex,
// counted from 1 in every save), change stamps, classes with their names and the sale state
// the scheduled sales put there before a send (a PLU on sale goes out at its sale price). A
// save keeps the classes and first-added stamp of every code and type the register still
// holds, and a save made while a sale runs does not turn the sale price into the regular one.
//
// "PLU/UPC Append" and "PLU/UPC Changes Only" send the PLU table in part; "Dynamic UPC" (file
// 50) is a file of the same layout with a table of its own. Each has a Sharp 700 twin.
#include "registers/sharp600/programming/tecrprgsharp600.h"


#include <memory>
#include <optional>

class PluSavedCopy;

// The code types as the screens show them ("text<TAB>type").
inline const QStringList kSharp600PluTypeItems{QStringLiteral("PLU\t0"), QStringLiteral("EAN 13\t1"),
                                              QStringLiteral("EAN 8\t2"), QStringLiteral("UPC A\t3"),
                                              QStringLiteral("UPC E\t4")};

// A new PLU's description and first kitchen text, named after its code ("PLU0021", "PL00021").
QString DefaultPluDescription(qint64 code);
QString DefaultPluKpText(qint64 code);

class tEcrPrgSharp600PLU : public tEcrPrgSharp600 {
public:
    tEcrPrgSharp600PLU();
    ~tEcrPrgSharp600PLU() override;

    const FileSpec* Spec() const override;
    QString GetFieldMask() const override { return QStringLiteral("F4000800100000000000"); }
    bool HeaderRepeatsField20() const override { return true; }
    QString GetFileCodeText() const override;
    // The sum of the field sizes (0 before a header is built or read).
    int RecordBytes() const override;
    int GetRecordsPerBlock() const override;
    // Fields 0 to 2 of 52 bytes, 1 to 6 prices, one name or six, stock of 8 bytes or none, a
    // CVM byte, kitchen texts of 0, 12 or 72 bytes, and nothing in any other field.
    QString CheckFieldSizes(bool received) const override;
    // Codes that fit their type (-1 to 4), prices 0 to 9999.99, stock of seven digits, and
    // the fixed part's fields.
    QString CheckRow(const RecordRow& row) const override;
    // The limits of the register's settings and of the numbers the class places itself.
    std::span<const NumberLimit> NumberLimits() const override;

    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // The new row: the code after the highest in the table, "PLU0007", "PL00007" and the rest.
    void FillDefaults(platform::Table& table) override;
    // The model's "PLU Sale", whose running sales a whole or changes-only send applies.
    std::unique_ptr<tEcrPrg> CreateSalePrg() const override;
    // The classes came back as each row was decoded; nothing is left to do.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;

    // Whether the register counts stock in thousandths ("FractionalQuantity" of the model's
    // system options); asked once a transfer unless set here.
    void SetStockInThousandths(bool on)
    {
        m_thousandths = on;
        m_thousandthsFixed = true;
    }

protected:
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;
    // Whether the default row leaves OnSale empty (the Sharp 700's).
    virtual bool DefaultOnSaleEmpty() const { return false; }

private:
    bool stockInThousandths() const;

    mutable std::optional<bool> m_thousandths;
    bool m_thousandthsFixed = false;
    int m_received = 0;   // records of this save so far
    std::shared_ptr<const PluSavedCopy> m_saved;   // during a save
};

class tEcrPrgSharp600DynUPC : public tEcrPrgSharp600PLU {
public:
    const FileSpec* Spec() const override;
    QString GetGroupName() const override { return {}; }
    // The register has the file only when its allocation says so.
    int AllocFileNumber() const override { return 50; }
};

class tEcrPrgSharp700PLU : public tEcrPrgSharp600PLU {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }

protected:
    bool DefaultOnSaleEmpty() const override { return true; }
};

class tEcrPrgSharp700DynUPC : public tEcrPrgSharp600DynUPC {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The variants sent in part: each names the class whose table it sends.
#define NORVA_SHARP600_PLU_VARIANT(Name, Parent, Kind)                                        \
    class Name : public Parent {                                                             \
    public:                                                                                  \
        const FileSpec* Spec() const override;                                               \
        QString ParentClassName() const override { return QStringLiteral(#Parent); }         \
        PartialSend GetPartialSend() const override { return PartialSend::Kind; }            \
        QString GetFileCodeText() const override;                                            \
    };
NORVA_SHARP600_PLU_VARIANT(tEcrPrgSharp600PLUAppend, tEcrPrgSharp600PLU, Append)
NORVA_SHARP600_PLU_VARIANT(tEcrPrgSharp600PluChangesOnly, tEcrPrgSharp600PLU, ChangesOnly)
NORVA_SHARP600_PLU_VARIANT(tEcrPrgSharp700PLUAppend, tEcrPrgSharp700PLU, Append)
NORVA_SHARP600_PLU_VARIANT(tEcrPrgSharp700PluChangesOnly, tEcrPrgSharp700PLU, ChangesOnly)
#undef NORVA_SHARP600_PLU_VARIANT

// Every PLU class by name.
void RegisterSharp600PluClasses();
