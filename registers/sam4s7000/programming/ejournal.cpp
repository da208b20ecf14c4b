/*
 * Constant tables say which bytes of a record each column of the journal and of its print options
 * stands in. Each class hands its table to the base class through Spec() and adds only its default
 * row. The two defaults work differently: the journal fills a row the caller has already inserted,
 * while the print options append and post a row of their own.
 */
#include "registers/sam4s7000/programming/ejournal.h"

#include "platform/table/table.h"

namespace {

// The text and the two kind bytes take bytes 0 to 34 of the 36; byte 35 belongs to no column, so
// its content is ignored. The kind is BCD: 12 03 reads as 1203.
constexpr FieldSpec kJournalFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 33).receiveOnly(),
    field::Number("EJKind", 33, 2).receiveOnly(),
};

// The three numbers of a Flag are its byte, the byte count and the bit: Activate alone is 04 in
// byte 2. The Zeros fill bytes 4 to 32, so that the record reaches its 33.
constexpr FieldSpec kPrintOptionFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("CashTrans", 0, 1, 6),        field::Flag("CheckTrans", 0, 1, 5),
    field::Flag("TenderTrans", 0, 1, 4),      field::Flag("PercTrans", 0, 1, 2),
    field::Flag("RAPO", 0, 1, 1),             field::Flag("ReturnTrans", 0, 1, 0),
    field::Flag("VoidTrans", 1, 1, 6),        field::Flag("NoSales", 1, 1, 5),
    field::Flag("CancelTrans", 1, 1, 4),      field::Flag("NegItemsEJ", 1, 1, 2),
    field::Flag("ReportsEJ", 1, 1, 1),        field::Flag("PrgScansEJ", 1, 1, 0),
    field::Flag("NegItemsDet", 2, 1, 6),      field::Flag("ReportsDet", 2, 1, 5),
    field::Flag("PrgScansDet", 2, 1, 4),      field::Flag("Activate", 2, 1, 2),
    field::Flag("DisplayWarn", 2, 1, 1),      field::Flag("Override", 2, 1, 0),
    field::Flag("ChkTracking", 3, 1, 6),      field::Flag("CondDetailPrint", 3, 1, 5),
    field::Flag("NegBold", 3, 1, 4),          field::Flag("DisRegDetail", 3, 1, 2),
    field::Zeros(4, 29),
};

constexpr IndexSpec kJournalIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kJournal{.className = "tEcrPrgSam4s7000EJ",
                            .prgName = "Electronic Journal",
                            .layout = {kJournalFields, kJournalIndexes, 36},
                            .recordsPerBlock = 35,
                            .fileNumber = 84,
                            .capabilities = kCapSave | kCapMaintainList};
// With defaultsPerRecord false, FillDefaults stands for the file's whole content and not for one
// new row.
constexpr FileSpec kPrintOptions{.className = "tEcrPrgSam4s7000EJPrintOptions",
                                 .prgName = "EJrnl/Detail Print Option",
                                 .layout = {kPrintOptionFields, kJournalIndexes, 33},
                                 .recordsPerBlock = 1,
                                 .fileNumber = 36,
                                 .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000EJ::Spec() const
{
    return &kJournal;
}

void tEcrPrgSam4s7000EJ::FillDefaults(platform::Table& table)
{
    // The row must already be in insert or edit state; posting or cancelling it is left to the
    // caller.
    table.setValue(QStringLiteral("Number"), 0);
    table.setValue(QStringLiteral("Description"), QString());
    table.setValue(QStringLiteral("EJKind"), 0);
}

const FileSpec* tEcrPrgSam4s7000EJPrintOptions::Spec() const
{
    return &kPrintOptions;
}

void tEcrPrgSam4s7000EJPrintOptions::FillDefaults(platform::Table& table)
{
    // Makes a repeated call harmless and keeps a row the user has set.
    if (table.recordCount() > 0)
        return;
    table.append();
    // The switches are left empty and go out as clear bits. A save from the register numbers this
    // record 1, not 0.
    table.setValue(QStringLiteral("Number"), 0);
    table.post();
}
