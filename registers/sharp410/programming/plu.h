#pragma once
// "PLU" (file 17): the register's item master, one record a PLU. The first ROM's record is
// 146 characters (code of six digits); the second ROM's ("2A") 162, its code of 14 digits
// carrying a code-type prefix (PLU, EAN 13, EAN 8, UPC A, UPC E). The record size is the sum
// of the header's field groups: ours on a send, the register's on a save (which must equal
// ours, or the save fails with the table unchanged).
//
// The PC keeps more than the register: class numbers and descriptions (UserGroup1..3), the
// sale state put there by the scheduled PLU sales before every "PLU" send (OnSale,
// SalePrice: a PLU on sale goes out at its sale price), change marks and stamps. A save
// keeps the classes of every code the register still holds, and a save made while a sale
// runs does not turn the sale price into the regular one.
//
// "PLU Changes Only" and "PLU Append" are sent only, from the table of the "PLU" class they
// derive from. The Sharp 420 classes are the same files under their own names.
#include "registers/sharp410/programming/tecrprgsharp410.h"

#include "engine/plusavedcopy.h"

#include <memory>
#include <optional>

// The code types as the second ROM's screens show them ("text<TAB>type").
inline const QStringList kSharp410PluTypeItems{QStringLiteral("PLU\t0"), QStringLiteral("EAN_13\t1"),
                                              QStringLiteral("EAN_8\t2"), QStringLiteral("UPC_A\t3"),
                                              QStringLiteral("UPC_E\t4")};

// Whether the SRV parameters of `prg`'s machine (the job's, not the one on screen) count
// stock in thousandths ("FractionalQuantity"); false when the machine has none. The model
// and ROM version, when the machine context lacks them, come from its Machine row.
bool PluStockInThousandths(const tEcrPrgSharp410& prg);

// The code and code type (0 PLU, 1 EAN 13, 2 EAN 8, 3 UPC A, 4 UPC E) the second ROM's 14
// code digits carry; the first prefix that matches decides ("00000000", "1", "200000",
// "50", "60000000", else the last 13 digits as a PLU). The PLU file and the PLU reports
// split codes by it.
std::pair<qint64, int> SplitTypedPluCode(qint64 digits);

class tEcrPrgSharp410PLU : public tEcrPrgSharp410 {
public:
    const FileSpec* Spec() const override;
    // The sum of the header's field groups (0 before a header is built or read).
    int GetRecordSize() const override;
    std::unique_ptr<tEcrPrg> CreateSalePrg() const override;
    void FillDefaults(platform::Table& table) override;
    // Classes back by code (and type); a row saved on sale at its sale price gets its
    // regular price and sale state back. Done as each row is decoded; nothing is left here.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    QString CheckRow(const RecordRow& row) const override;

    // The stock scale for the records that follow (a send or save asks the machine once,
    // at its first block).
    void SetStockInThousandths(bool on) { m_thousandths = on; }

protected:
    std::span<const qint16> Sections() const override;
    void DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count) override;
    // The second ROM's record: code with its type prefix, no blank fill, no DtAdded.
    virtual bool TypedCode() const { return false; }

private:
    bool stockInThousandths() const;
    // `row` as the register gets it: the sale price in place of Price1 while on sale,
    // quantities rounded and scaled.
    RecordRow registerRow(const RecordRow& row) const;

    void loadSavedCopy(const platform::Table& table);
    void applySavedCopy(RecordRow& row) const;

    mutable std::optional<bool> m_thousandths;
    std::shared_ptr<const PluSavedCopy> m_saved;   // during a save
};

class tEcrPrgSharp410PLU2A : public tEcrPrgSharp410PLU {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const qint16> Sections() const override;
    bool TypedCode() const override { return true; }
};

class tEcrPrgSharp420PLU : public tEcrPrgSharp410PLU {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420PLU2A : public tEcrPrgSharp410PLU2A {
public:
    const FileSpec* Spec() const override;
};

// The variants sent in part: each names the class it derives from, whose table it sends,
// and whether it appends all of it or sends the rows changed since the last send.
#define NORVA_PLU_VARIANT(Name, Parent, Kind)                                                \
    class Name : public Parent {                                                             \
    public:                                                                                  \
        const FileSpec* Spec() const override;                                               \
        QString ParentClassName() const override { return QStringLiteral(#Parent); }         \
        PartialSend GetPartialSend() const override { return PartialSend::Kind; }            \
    };
NORVA_PLU_VARIANT(tEcrPrgSharp410PLUAppend, tEcrPrgSharp410PLU, Append)
NORVA_PLU_VARIANT(tEcrPrgSharp410PLUChangesOnly, tEcrPrgSharp410PLU, ChangesOnly)
NORVA_PLU_VARIANT(tEcrPrgSharp410PLUAppend2A, tEcrPrgSharp410PLU2A, Append)
NORVA_PLU_VARIANT(tEcrPrgSharp410PLUChangesOnly2A, tEcrPrgSharp410PLU2A, ChangesOnly)
NORVA_PLU_VARIANT(tEcrPrgSharp420PLUAppend, tEcrPrgSharp420PLU, Append)
NORVA_PLU_VARIANT(tEcrPrgSharp420PLUChangesOnly, tEcrPrgSharp420PLU, ChangesOnly)
NORVA_PLU_VARIANT(tEcrPrgSharp420PLUAppend2A, tEcrPrgSharp420PLU2A, Append)
NORVA_PLU_VARIANT(tEcrPrgSharp420PLUChangesOnly2A, tEcrPrgSharp420PLU2A, ChangesOnly)
#undef NORVA_PLU_VARIANT

// Every PLU class by name.
void RegisterSharp410PluClasses();
