#pragma once
// The tables of the QuickBooks mode, declared once: the lists copied from the user's
// QuickBooks company (module folder), the list of lists, and the two transfer tables.
//
// `IncomeAcct` and `TaxVend` hold an account and a vendor name, so they are as wide as the
// account and vendor names they copy (62): a narrower column would cut a name that then
// matches nothing in QuickBooks.
// `ManualTransfer` is keyed by poll id, date, machine and report class: poll ids start again
// at 1 after the report files are deleted or an older poll list is restored, and a new poll
// must not inherit the "transferred" mark of an old one with the same id.
// `TransferredMaps` records which maps a poll went through, keyed by the same poll identity
// and the map: several maps can apply to one poll, and the one `Transferred` mark cannot say
// which of them still have to write it. `TransferredLines` records which of the poll's lines
// were written: a line moved from one map to another must not be booked twice.

#include "engine/enginecolumns.h"
#include "engine/recordlayout.h"

#include <QString>

// A column named as its constant.
#define QB_COLUMN(Name, Type, ...) inline constexpr FieldSpec Name = field::PcOnly(#Name, FieldType::Type, ##__VA_ARGS__)

namespace qb {

// A report class as "AllPolls" holds it ("tEcrRptSam4s7000TimePeriodTakeOut" is 33): every
// table that names a poll by its class takes the widest the poll list can hold, so that no
// poll of any report makes the transfer tables refuse it. Older, narrower files are widened
// when they are opened, their rows kept.
inline constexpr int kReportClassWidth = AllPollsColumns::EcrRptClass.size;

// "<program folder>/Ledgrin": the lists, the item table, the maps and ManualTransfer.
QString moduleFolder();
// The same, made when missing (with its parents). Throws platform::TableError when it cannot be.
QString ensureModuleFolder();

namespace QBListColumns {   // "QBList"
QB_COLUMN(ListName, String, 31);
inline constexpr FieldSpec kFields[] = {ListName};
inline constexpr IndexSpec kIndexes[] = {{"", "ListName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBListColumns

namespace QBAccountsColumns {   // "QBAccounts"
QB_COLUMN(AcctName, String, 62);
QB_COLUMN(AcctType, String, 12);
inline constexpr FieldSpec kFields[] = {AcctName, AcctType};
inline constexpr IndexSpec kIndexes[] = {{"", "AcctName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBAccountsColumns

namespace QBInvItemsColumns {   // "QBInvItems"
QB_COLUMN(ItemName, String, 62);
QB_COLUMN(ItemType, String, 12);
QB_COLUMN(IncomeAcct, String, 62);
QB_COLUMN(Price, String, 12);
QB_COLUMN(Taxable, Boolean);
QB_COLUMN(TaxVend, String, 62);
inline constexpr FieldSpec kFields[] = {ItemName, ItemType, IncomeAcct, Price, Taxable, TaxVend};
inline constexpr IndexSpec kIndexes[] = {{"", "ItemName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBInvItemsColumns

namespace QBClassesColumns {   // "QBClasses"
QB_COLUMN(ClassName, String, 31);
inline constexpr FieldSpec kFields[] = {ClassName};
inline constexpr IndexSpec kIndexes[] = {{"", "ClassName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBClassesColumns

namespace QBCustomerColumns {   // "QBCustomer"
QB_COLUMN(CustName, String, 62);
inline constexpr FieldSpec kFields[] = {CustName};
inline constexpr IndexSpec kIndexes[] = {{"", "CustName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBCustomerColumns

namespace QBVendorsColumns {   // "QBVendors"
QB_COLUMN(VendorName, String, 62);
inline constexpr FieldSpec kFields[] = {VendorName};
inline constexpr IndexSpec kIndexes[] = {{"", "VendorName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBVendorsColumns

namespace QBPayItemsColumns {   // "QBPayItems"
QB_COLUMN(PayItemName, String, 62);
inline constexpr FieldSpec kFields[] = {PayItemName};
inline constexpr IndexSpec kIndexes[] = {{"", "PayItemName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBPayItemsColumns

namespace QBEmployeeColumns {   // "QBEmployee"
QB_COLUMN(EmpName, String, 62);
inline constexpr FieldSpec kFields[] = {EmpName};
inline constexpr IndexSpec kIndexes[] = {{"", "EmpName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBEmployeeColumns

// "QBItems", the item setup: a register PLU offered to QuickBooks as an inventory item. The
// description copies a register text (32, the widest is 24) and the accounts are QuickBooks
// account names (62, as the accounts list): either cut would make a name QuickBooks lacks.
namespace QBItemsColumns {
QB_COLUMN(PLUCode, Float);
QB_COLUMN(Description, String, 32);
QB_COLUMN(Price, Currency);
QB_COLUMN(IncomeAcct, String, 62);
QB_COLUMN(COGSAcct, String, 62);
QB_COLUMN(AssetAcct, String, 62);
QB_COLUMN(Taxable, Boolean);
inline constexpr FieldSpec kFields[] = {PLUCode, Description, Price, IncomeAcct, COGSAcct, AssetAcct, Taxable};
inline constexpr IndexSpec kIndexes[] = {{"", "PLUCode", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace QBItemsColumns

namespace AutoTransferColumns {   // "AutoTransfer", report folder
QB_COLUMN(MapName, String, 31);
QB_COLUMN(MapType, Integer);
QB_COLUMN(MachineId, String, 30);
QB_COLUMN(ModelName, String, 30);
QB_COLUMN(ReportName, String, 30);
QB_COLUMN(Include, Boolean);
inline constexpr FieldSpec kFields[] = {MapName, MapType, MachineId, ModelName, ReportName, Include};
inline constexpr IndexSpec kIndexes[] = {
    {"", "MapName;MapType;MachineId", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace AutoTransferColumns

namespace ManualTransferColumns {   // "ManualTransfer", module folder
QB_COLUMN(PollId, Integer);
QB_COLUMN(ReportClass, String, kReportClassWidth);
QB_COLUMN(MachineId, String, 32);
QB_COLUMN(PollDate, DateTime);
QB_COLUMN(XorZ, String, 1);
QB_COLUMN(PollArea, Integer);
QB_COLUMN(Transferred, Boolean);
inline constexpr FieldSpec kFields[] = {PollId, ReportClass, MachineId, PollDate, XorZ, PollArea, Transferred};
inline constexpr IndexSpec kIndexes[] = {
    {"", "PollId;PollDate;MachineId;ReportClass", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace ManualTransferColumns

// "TransferredMaps", module folder: one row a poll and a map it went through (written, or
// nothing in it to write through that map), with the files it was written into, one a line
// (empty when nothing was), and of those the files written over since (`Replaced`; none in
// rows of earlier versions). A row of MapType kEveryMap stands for every map: the poll was
// marked before maps were recorded, so whatever applied to it then was written. A row of
// MapType kEveryIncludedMap says the automatic transfer went over the poll with every map
// then included: a map included later does not write it automatically (Manual Transfer
// does). An `Owed` row names a map that has yet to write the poll whatever else went over it:
// the map was included when the automatic transfer held the poll back for a refusal.
namespace TransferredMapsColumns {
QB_COLUMN(PollId, Integer);
QB_COLUMN(PollDate, DateTime);
QB_COLUMN(MachineId, String, 32);
QB_COLUMN(ReportClass, String, kReportClassWidth);
QB_COLUMN(MapType, Integer);
QB_COLUMN(MapName, String, 31);
QB_COLUMN(OutFile, Memo);
QB_COLUMN(Owed, Boolean);
QB_COLUMN(Replaced, Memo);
// Written by this version: `Replaced` names every file written over since (false in rows of
// earlier versions, which did not record it: a file they name may have been written over).
QB_COLUMN(AllFiles, Boolean);
inline constexpr FieldSpec kFields[] = {PollId, PollDate, MachineId, ReportClass, MapType, MapName, OutFile, Owed, Replaced, AllFiles};
inline constexpr IndexSpec kIndexes[] = {
    {"", "PollId;PollDate;MachineId;ReportClass;MapType;MapName", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
inline constexpr int kEveryMap = -1;
inline constexpr int kEveryIncludedMap = -2;
}  // namespace TransferredMapsColumns

// "TransferredLines", module folder: one row a line of a poll written into a file (a PLU, a
// financial total, a group, a clerk's job: "PLU 2", "Total cash", "Group 1", "Clerk 1 Job
// 3"), with the map that wrote it last and the files that hold it, one a line: every file it
// was written into but those written over since (a row of an earlier version names the one
// file written last). A line is one of the poll's report rows, whatever map holds it now, so
// a line moved from one map to another is not written twice, also when no file holds it any
// more (QuickBooks may have imported it).
namespace TransferredLinesColumns {
QB_COLUMN(PollId, Integer);
QB_COLUMN(PollDate, DateTime);
QB_COLUMN(MachineId, String, 32);
QB_COLUMN(ReportClass, String, kReportClassWidth);
QB_COLUMN(Line, String, 64);
QB_COLUMN(MapType, Integer);
QB_COLUMN(MapName, String, 31);
QB_COLUMN(OutFile, Memo);
// Written by this version: `OutFile` names every file the line is in (false in rows of
// earlier versions, which named the file written last: the files their map's row names may
// hold the line too).
QB_COLUMN(AllFiles, Boolean);
inline constexpr FieldSpec kFields[] = {PollId, PollDate, MachineId, ReportClass, Line, MapType, MapName, OutFile, AllFiles};
inline constexpr IndexSpec kIndexes[] = {
    {"", "PollId;PollDate;MachineId;ReportClass;Line", IndexOption::Primary | IndexOption::CaseInsensitive}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace TransferredLinesColumns

// "UnmarkedPolls", module folder: the polls a transfer put into a file before marking them,
// with the file and what the transfer wrote into it (its size and the hex SHA-256 of its
// bytes). Noted before the written file takes its name and dropped with the marks: a note
// left over tells that a transfer was stopped in between. While the file holds exactly what
// it wrote, or a poll's block from it whole (`Block...`: its size, lines and hash, and those of
// its lines as an editor may leave them, `BlockLoose...`; a line appended after it), it holds
// that poll unmarked (`Settled` once the record has taken the
// file's old content out). Notes of an earlier version name the disk's identity of what it
// wrote (device and inode) in place of size and hash, and no block.
namespace UnmarkedPollsColumns {
QB_COLUMN(PollId, Integer);
QB_COLUMN(PollDate, DateTime);
QB_COLUMN(MachineId, String, 32);
QB_COLUMN(ReportClass, String, kReportClassWidth);
QB_COLUMN(OutFile, Memo);
QB_COLUMN(Device, LargeInt);
QB_COLUMN(Inode, LargeInt);
QB_COLUMN(Settled, Boolean);
QB_COLUMN(Size, LargeInt);
QB_COLUMN(Sha256, String, 64);
QB_COLUMN(BlockSize, LargeInt);
QB_COLUMN(BlockLines, LargeInt);
QB_COLUMN(BlockSha256, String, 64);
QB_COLUMN(BlockLooseSize, LargeInt);
QB_COLUMN(BlockLooseSha256, String, 64);
inline constexpr FieldSpec kFields[] = {PollId, PollDate, MachineId, ReportClass, OutFile, Device, Inode, Settled, Size, Sha256,
                                        BlockSize, BlockLines, BlockSha256, BlockLooseSize, BlockLooseSha256};
// In the order written; a few rows a stopped transfer, read whole.
inline constexpr IndexSpec kIndexes[] = {{"", "", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace UnmarkedPollsColumns

// "TransferFiles", module folder: each file a transfer wrote, with what it wrote (its size and
// the hex SHA-256 of its bytes). A file of the record that no longer holds exactly those bytes
// (deleted, renamed, or changed since: written over by something else, another file saved at
// its name, appended to) holds nothing the record placed in it but the polls whose blocks
// stand in it whole ("TransferredBlocks"). Rows of an earlier version
// name the disk's identity of the file written (device and inode) in place of size and hash.
namespace TransferFilesColumns {
QB_COLUMN(OutFile, Memo);
QB_COLUMN(Device, LargeInt);
QB_COLUMN(Inode, LargeInt);
QB_COLUMN(Size, LargeInt);
QB_COLUMN(Sha256, String, 64);
inline constexpr FieldSpec kFields[] = {OutFile, Device, Inode, Size, Sha256};
// One row a file, in the order written.
inline constexpr IndexSpec kIndexes[] = {{"", "", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace TransferFilesColumns

// "TransferredBlocks", module folder: one row a poll a transfer wrote into a file, with the
// file and what it wrote of the poll there (its blocks of every map, one run of whole lines:
// their size, how many lines and the hex SHA-256 of their bytes; the size and hash of those
// lines as an editor may leave them, platform::WrittenPart's loose form, in `BlockLoose...`). A
// file changed since (a line appended, another poll's figure edited, its lines' trailing
// empty fields trimmed, another line end, a byte-order mark) still holds the poll while those
// lines stand in it whole. Rows of an earlier version have no loose form. Rows go when their
// file is written over.
namespace TransferredBlocksColumns {
QB_COLUMN(PollId, Integer);
QB_COLUMN(PollDate, DateTime);
QB_COLUMN(MachineId, String, 32);
QB_COLUMN(ReportClass, String, kReportClassWidth);
QB_COLUMN(OutFile, Memo);
QB_COLUMN(BlockSize, LargeInt);
QB_COLUMN(BlockLines, LargeInt);
QB_COLUMN(BlockSha256, String, 64);
QB_COLUMN(BlockLooseSize, LargeInt);
QB_COLUMN(BlockLooseSha256, String, 64);
inline constexpr FieldSpec kFields[] = {PollId, PollDate, MachineId, ReportClass, OutFile, BlockSize, BlockLines, BlockSha256,
                                        BlockLooseSize, BlockLooseSha256};
// In the order written; read whole with the record.
inline constexpr IndexSpec kIndexes[] = {{"", "", IndexOption::Primary}};
inline constexpr RecordLayout kLayout{kFields, kIndexes};
}  // namespace TransferredBlocksColumns

// One QuickBooks list: its table, its layout, its name in "QBList" and the message shown when
// the table cannot be made. In the order "QBList" lists them.
struct ListTable {
    const char* table;
    const RecordLayout* layout;
    const char* displayName;
    const char* openError;
};
enum ListKind { Accounts, Items, Classes, Customers, Vendors, PayItems, Employees, kListKinds };
const ListTable& listTable(int kind);

inline constexpr char kListOfLists[] = "QBList";
inline constexpr char kListOfListsError[] = "Error opening the List Items table";
inline constexpr char kAutoTransfer[] = "AutoTransfer";
inline constexpr char kItemSetup[] = "QBItems";
inline constexpr char kManualTransfer[] = "ManualTransfer";
inline constexpr char kTransferredMaps[] = "TransferredMaps";
inline constexpr char kTransferredLines[] = "TransferredLines";
inline constexpr char kUnmarkedPolls[] = "UnmarkedPolls";
inline constexpr char kTransferFiles[] = "TransferFiles";
inline constexpr char kTransferredBlocks[] = "TransferredBlocks";

}  // namespace qb

#undef QB_COLUMN
