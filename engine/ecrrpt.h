#pragma once
// One report a register model can deliver (departments, PLUs, hourly sales ...): the
// options of one poll, the conversion of the received blocks into rows of the report's
// table, the poll's row in AllPolls, and afterwards printing, graphs and export of stored
// polls. Each family adds a base with its record decoders.
#include "engine/checkedarray.h"
#include "engine/machinecontext.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace platform { class Table; class TableSession; }
class tEcrPrg;
class tWorkFile;
struct PollContext;

// Indices of the 17 poll options (tEcrRpt::GetOption). Each name is also the job-row column
// that keeps the option. 8 is the request terminal of the Sharp TCP/IP read request; 7, 12,
// 13, 15 and 16 are not used.
namespace ReportOption {
enum Index : int {
    Mode = 0,              // 0 read (X), 1 reset (Z)
    AreaToPoll = 1,        // 0 daily, 1 period-to-date, 2 monthly, 3 and 4 periodic
    PrintType = 2,
    FromRegister = 3,
    ToRegister = 4,
    RetrievalType = 5,
    CustomType = 6,        // 0 all, 1 range (range values 0 and 1)
    ZOptionsType = 9,
    RegisterType = 10,     // 0 stand alone, 1 IRC
    ConsolidateType = 11,
    Floating = 14,         // 0 floating cashiers, 1 non-floating
};
constexpr int Count = 17;
}  // namespace ReportOption

class tEcrRpt {
public:
    tEcrRpt();
    virtual ~tEcrRpt();   // rolls back a poll record that was never completed
    tEcrRpt(const tEcrRpt&) = delete;
    tEcrRpt& operator=(const tEcrRpt&) = delete;

    // The report's declaration (recordlayout.h), or nothing for a class that answers every
    // operation itself. Where there is one, the operations marked "(declared)" answer from it.
    virtual const ReportSpec* Spec() const;
    // BadLayout when the declaration is faulty; run when the class is registered.
    void CheckSpec() const;

    // The class's own name: the report table's name and AllPolls' "EcrRptClass". (declared)
    virtual QString ClassName() const;

    // The key and description columns, all shown columns and the summed columns, built on
    // first use by BuildKeyFields, BuildSumFields and BuildDisplayFields in that order.
    const QStringList& KeyFields() const;
    const QStringList& DisplayFields() const;
    const QStringList& SumFields() const;

    // --- the poll ------------------------------------------------------------------------------
    // Starts storing a poll: appends its AllPolls row (report folder; the table is created
    // when it cannot be opened) with "EcrRptClass", "ReportName", "EcrClass" (the class of the
    // report's programming object, "N/A" without one), "PollDate" now, "MachineId",
    // "StoreNumber", "MachineNumber", and keeps its number in PollId. Family bases add their
    // columns to AllPollsRow() and post again; `familyValue` is theirs.
    // The row becomes lasting only when RptFlToTbl has stored the report: the row and the
    // report's rows are one transaction, so a poll that cannot be decoded leaves nothing.
    virtual void CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                  int machineNumber, int familyValue);
    // After a consolidation has written the summed rows of the consolidated poll `pollId`
    // into `rows` (the report's table, inside the consolidation's transaction): rows whose
    // figures derive from other rows (an average, a ratio) are worked out again from the
    // consolidated totals, since a sum of averages means nothing. The base has none.
    virtual void DeriveConsolidatedRows(platform::Table& rows, int pollId) const;
    virtual QStringList BuildKeyFields() const;       // none (declared)
    virtual QStringList BuildDisplayFields() const;   // none (declared)
    virtual QStringList BuildSumFields() const;       // none (declared)
    virtual int GetFileNumber() const;                // 0 (declared)
    // One record into a new row of `table`, `offset` moved past it. Declared reports: the
    // record decodes into a row (DecodeRecord) appended with this poll's PollId.
    virtual void ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset);
    // One record at `offset` into `row` (a row of the report's layout) and `offset` past it;
    // the family base runs the declared fields through its field codec. The base does nothing.
    virtual void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index);
    // An empty row of the report's layout (std::logic_error for an undeclared report).
    RecordRow NewRow() const;
    // Appends `row` to `table` with this poll's PollId.
    void AppendRow(platform::Table& table, const RecordRow& row) const;
    // CheckedRecordCount's rule (ecrprg.h); ERecMismatch ends the poll.
    virtual int GetRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const;
    // The family's field readers (the base has none and throws std::logic_error).
    virtual qint64 ReadDecimal(const QByteArray& data, int pos, int width) const;
    virtual qint64 ReadBits(const QByteArray& data, int pos, int startBit, int bitCount) const;
    virtual bool TestBit(const QByteArray& data, int pos, int bit) const;
    virtual QString ReadText(const QByteArray& data, int pos, int width) const;
    // One received block (all of it, BlockLength bytes) into header values or rows.
    virtual void ProcessBlock(platform::Table& table, const QByteArray& block);
    // After the last block, inside the poll's transaction: a report that decodes the blocks
    // as one stream stores its rows here, and a failure rolls the poll back. Does nothing.
    virtual void EndDecode(platform::Table& table);
    virtual int GetRecordSize() const;                // 0 (declared)
    // The programming object whose table names the report's items, or nothing.
    virtual std::unique_ptr<tEcrPrg> CreateProgramObject() const;
    // Prints the stored poll `poll` (0 preview, 1 printer) through the installed report
    // windows (reportwindows.h); throws when nothing could be printed.
    virtual void PrintReport(int destination, const PollContext& poll);
    // The characters the register's texts carry as marks for its own printer (a double-width
    // mark before a character): a printout leaves them out. None by default.
    virtual QString PrinterMarks() const { return {}; }
    // The programming table ("<program id>.<class>.dat" in the data folder) a printout of
    // `poll` looks names up in as "DBPipeline2", its rows linked to the report's on `fields`;
    // none by default.
    struct PrintLookup {
        QString table;
        QStringList fields;
    };
    virtual std::optional<PrintLookup> GetPrintLookup(const PollContext& poll) const;
    // The table of the report's programming object (CreateProgramObject) of the machine
    // `poll` came from, linked on `fields`; an empty table name when that machine keeps no
    // such file (the printout goes without the names). The machine on screen stays as it is.
    std::optional<PrintLookup> ProgramTableOfPoll(const PollContext& poll, const QStringList& fields) const;
    // Opens the report's graph of the poll; false when the report has none.
    virtual bool ShowGraph(const PollContext& poll);
    // The label and value fields of the report's bar graph of one poll; empty: no graph.
    virtual QStringList GetGraphFields() const;       // (declared)
    // The columns Zero Skip tests (a row goes when all are 0): declared, else Amount and
    // Quantity.
    QStringList GetZeroSkipFields() const;
    virtual FieldDefs GetFieldDefs() const;           // (declared)
    virtual IndexDefs GetIndexDefs() const;           // indexes begin with "PollId" (declared)
    virtual FieldDefs GetDetailFieldDefs() const;
    virtual IndexDefs GetDetailIndexDefs() const;
    virtual FieldDefs GetDetail2FieldDefs() const;
    virtual IndexDefs GetDetail2IndexDefs() const;
    virtual QString GetTableName() const;             // "<class name>.dat" in the report folder
    virtual quint32 GetReportOptions() const;         // the option screen's mask; 0 (declared)
    // The name written to AllPolls, and the key of tMachine::CreateReportByName. (declared)
    virtual QString GetReportName() const;
    virtual QString GetTemplateName() const;          // (declared)
    virtual QString GetDetailTableName() const;       // empty: no detail table
    virtual QString GetDetail2TableName() const;
    // Stores the work file's blocks in the report table `tableName` (report folder; one of
    // the report's own tables) through ProcessBlock, then commits the poll. On any error the
    // poll is rolled back (no AllPolls row, no report rows) and the error goes on. With
    // AutoExport or AutoPrint the stored poll is then handed to the installed IPollAfterSave
    // (after the completing save with HoldAfterSave): export first, print second, each
    // whether the other failed or not; their failures are thrown together afterwards (the
    // poll stays stored).
    virtual void RptFlToTbl(tWorkFile& workFile, const QString& tableName);
    // The table of `prg` under the program id that the machine this report was polled from
    // (Machine(), not the machine selected on screen) keeps for it; `prg` is freed.
    virtual std::unique_ptr<platform::Table> OpenPrgTable(std::unique_ptr<tEcrPrg> prg);

    // The machine this report is polled from or was polled from, given by whoever made the
    // object; it sets MachineId too. Without one, the machine named by MachineId.
    void SetMachine(tMachineContext machine);
    tMachineContext Machine() const;
    virtual void OpenLookupTables();
    virtual void CloseLookupTables();
    virtual int GetRangeDigits() const;               // 0 (declared)
    virtual bool CanConsolidate() const;              // true

    // --- the poll in progress (between CreatePollRecord and RptFlToTbl) ----------------------------
    bool PollInProgress() const { return m_poll != nullptr; }
    // The cursor on the new AllPolls row; std::logic_error without a poll in progress.
    platform::Table& AllPollsRow();
    // The report's table of that name (GetTableName or a detail table) inside the poll's
    // transaction, or nullptr.
    platform::Table* PollTable(const QString& tableName);
    // Drops a poll record that will not be completed.
    void CancelPoll();
    // Edits the poll row in progress as a family types it: the poll's and the register's date
    // now, its type ("X" or "Z"), its area, its Z counter and the `more` columns; posted.
    void StampPollRow(const QString& pollType, int area, const QVariant& zCounter, const QVariantMap& more = {});

    // --- options (std::out_of_range outside the bounds) ---------------------------------------
    int GetOption(int index) const { return m_options.get(index); }   // 0..16, ReportOption
    void SetOption(int index, int value) { m_options.set(index, value); }
    qint64 GetRangeValue(int index) const { return m_rangeValues.get(index); }   // 0..9; 0 From, 1 To
    void SetRangeValue(int index, qint64 value) { m_rangeValues.set(index, value); }
    quint8 GetConsolidateFlag(int terminal) const { return m_consolidateFlags.get(terminal); }   // 1..16
    void SetConsolidateFlag(int terminal, quint8 value) { m_consolidateFlags.set(terminal, value); }
    quint8 GetFloatingFlag(int index) const { return m_floatingFlags.get(index); }   // 1..99
    void SetFloatingFlag(int index, quint8 value) { m_floatingFlags.set(index, value); }

    bool AutoExport = false;
    int ExportAction = 0;        // 0 append, 1 overwrite, 2 new file with a time stamp
    QString ExportFileName;
    bool AutoPrint = false;
    bool SkipZeroRows = false;   // Sharp: drop rows whose amount and quantity are 0
    qint32 BlockCount = 0;       // blocks processed so far (the current one's number)
    qint32 BlockLength = 0;      // length of the current block
    QString MachineId;           // the machine this poll belongs to
    qint32 PollId = 0;           // its AllPolls row
    bool PostError = false;      // set by a decoder when a row could not be stored
    // How the register sends the records: 2 binary (Sharp TCP/IP), anything else as text.
    qint32 TransferMode = 0;
    // Why the files the family saves ahead of this poll (counters its AllPolls row reads)
    // did not come in this session: empty when they all did. `prgClass` narrows it to the
    // save of that class (a report that reads one of them asks of that one only); empty
    // asks of them all. Set by the job list that queued them; a poll with none queued has
    // no check.
    std::function<QString(const QString& prgClass)> SavesAheadFault;
    // What storing the poll has to tell (a counter left empty, and why); the protocol
    // module logs it.
    QStringList PollNotes;
    // Set by a family whose Z counter is the register's saved counter plus a step: a Z poll
    // stamped with a counter an earlier Z of the same machine, report, area and registers
    // already holds means the register did not reset after that one, so the poll is refused
    // instead of being stored a second time under the old counter.
    bool ZCounterMustAdvance = false;
    // Set by the job list when the family queues a save after this poll that completes it
    // (tEcrFamily::SavesAfterPoll): the automatic export and print wait for that save's end
    // (RunHeldAfterSave) instead of following the store, so they carry what it adds.
    bool HoldAfterSave = false;
    // Whether the poll is stored and its completing save has not yet ended.
    bool AwaitsCompletingSave() const { return m_awaitingSave; }
    // The export and print held for the completing save, once; nothing when none wait (the
    // poll was not stored). Their failures are thrown together, as RptFlToTbl throws them.
    void RunHeldAfterSave();

private:
    struct PollRun;
    std::unique_ptr<PollRun> openRun(const QStringList& tableNames, bool withPollRow);
    // Throws when the poll being stored repeats an earlier Z counter (ZCounterMustAdvance).
    void refuseRepeatedZCounter();
    void ensureFieldLists() const;

    // The stored poll's automatic export, then its print, through the installed IPollAfterSave.
    void runAfterSave();

    std::unique_ptr<PollRun> m_poll;
    bool m_awaitingSave = false;
    tMachineContext m_machine;
    CheckedArray<int, 0, ReportOption::Count - 1> m_options;
    CheckedArray<qint64, 0, 9> m_rangeValues;
    CheckedArray<quint8, 1, 16> m_consolidateFlags;
    CheckedArray<quint8, 1, 99> m_floatingFlags;
    mutable bool m_fieldListsBuilt = false;
    mutable QStringList m_keyFields, m_displayFields, m_sumFields;
};
