#pragma once
// One programming file of one register model (PLUs, departments, clerks, keyboards ...):
// the file's table on the PC, the conversion of its rows to and from the register's
// records, and the moves of the whole file between the table and the block work file.
// Each family adds a codec base (field readers and writers, block framing) and one class
// per file below it; a file class declares its FileSpec (recordlayout.h) and the base
// answers its definitions, names and record layout from it.
#include "engine/checkedarray.h"
#include "engine/machinecontext.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"
#include "platform/text/numberreading.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

class tEcrRpt;

namespace platform { class Table; }
class tMachine;
class tWorkFile;

// Capability bits of GetCapabilities.
enum : quint8 {
    kCapSend = 1,           // may be sent to the register
    kCapSave = 2,           // may be saved from the register
    kCapMaintainList = 4,   // listed on the Maintain page
    kCapPartialSend = 8,    // append / changes-only sends
    kCapImport = 16,        // the screen imports delimited text
    kCapExport = 32,        // the screen exports delimited text
};

class tEcrPrg {
public:
    tEcrPrg();   // records travel as hexadecimal text unless a family says otherwise
    virtual ~tEcrPrg();
    tEcrPrg(const tEcrPrg&) = delete;
    tEcrPrg& operator=(const tEcrPrg&) = delete;

    // The file's declaration, or nothing for a class that answers every operation itself.
    // Where there is one, the operations marked "(declared)" answer from it.
    virtual const FileSpec* Spec() const;
    // BadLayout when the declaration is faulty; run when the class is registered.
    virtual void CheckSpec() const;

    // The class's own name: part of the table name, and the key of EcrPrgClasses().
    // (declared)
    virtual QString ClassName() const;
    // The class whose table an "Append" or "Changes Only" variant shares; empty otherwise.
    virtual QString ParentClassName() const;
    // What a send puts into the register's file. A variant (a class with a parent class)
    // sends its parent's table in part: every row added to the register's file, or only the
    // rows changed since the parent was last sent. A file without a parent sends whole.
    enum class PartialSend { None, Append, ChangesOnly };
    // None without a parent class; a variant is Append unless it says ChangesOnly.
    virtual PartialSend GetPartialSend() const;
    // Whether a good send of this variant also counts as a send of its parent, so that the
    // parent's next changes-only send starts from it: every variant but those that say no
    // (an append of departments leaves the register's other departments as they were).
    virtual bool StampsParentWhenSent() const;
    // Whether a whole send takes the place of the register's file, so that rows deleted here
    // go there too. Where the register is sent a whole file as it is sent changes (the same
    // command), it only adds and changes records, and deletes nothing.
    virtual bool WholeSendReplacesRegisterFile() const;

    // --- record and block layout -------------------------------------------------------------
    // One record at `offset` into `row` (a row of the file's layout) and `offset` past it;
    // the family base runs the declared fields through its field codec, a file with quirks
    // adds its own after. The base does nothing.
    virtual void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex);
    // `row` into the record at `offset`, and `offset` past it.
    virtual void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex);
    virtual int GetRecordsPerBlock() const;   // 1 (declared)
    virtual int GetRecordStart() const;       // 0: bytes between the block header and the records
    virtual int GetBlockOverhead() const;     // 0
    // The number of records in `dataBytes`; ERecMismatch unless they are a whole number of
    // records and no more than a block holds. A negative `dataBytes` counts as 9999.
    virtual int CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const;
    virtual int GetFirstDataBlock() const;    // 1 (2 where block 1 is a header)
    virtual int GetLastDataBlock() const;     // 32767
    // A time as HHMM in a number field of `width`; EConvertError when it is no time of day.
    virtual QTime ReadTime(const QByteArray& buffer, int pos, int width) const;
    // Writes HHMM (seconds dropped).
    virtual void WriteTime(QByteArray& buffer, int pos, int width, const QTime& time) const;
    virtual int GetPrgNumber() const;         // 0 (declared)

    // --- the family's field codecs (the base has none and throws std::logic_error) ------------
    virtual qint64 ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const;
    virtual void WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const;
    virtual qint64 ReadHex(const QByteArray& buffer, int pos, int width) const;
    virtual void WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const;
    virtual qint64 ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const;
    virtual void WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const;
    virtual bool GetBit(const QByteArray& buffer, int pos, int bit) const;
    virtual void SetBit(QByteArray& buffer, int pos, int bit, bool value) const;
    virtual QString ReadText(const QByteArray& buffer, int pos, int width) const;
    virtual void WriteText(QByteArray& buffer, int pos, int width, const QString& text) const;

    // --- table contents ------------------------------------------------------------------------
    virtual void CreateEmptyRecords(platform::Table& dataSet);
    // true: InsertDefaults fills one new row; false: it inserts the whole default table.
    // (declared)
    virtual bool DefaultsPerRecord() const;
    // true for files with columns only the PC keeps: a receive copies the table to
    // "<table name>_Sav" first and MergeSavedCopy puts those columns back. (declared)
    virtual bool KeepSavedCopy() const;
    // true: a receive replaces the table's rows with the register's; false: it changes the
    // rows it names and leaves the others (files that fill columns of another file's table).
    virtual bool ReplacesTable() const { return true; }
    // Whether the file holds secrets (sign-on or access codes), which the port trace must
    // not show: whether it declares secret columns.
    virtual bool HoldsSecrets() const;
    // The columns declared secret (field .secret()): they reach the register in clear but
    // stay out of the port trace, listings and text exports.
    QStringList SecretColumns() const;
    // Declared files: the PC-only columns of every row whose primary key the saved copy
    // holds come back from it.
    virtual void MergeSavedCopy(platform::Table& savedTable, platform::Table& table);
    virtual int GetRecordSize() const;        // 0 (declared)
    // 55: send, save, Maintain page, import, export (declared)
    virtual quint8 GetCapabilities() const;
    virtual int GetRecordCount() const;       // 1

    // --- moving the file -----------------------------------------------------------------------
    // Receive: the work file's blocks replace the rows of `table` (created or brought up to
    // date in its folder first). The whole receive is one transaction: a broken work file or
    // a block that cannot be decoded leaves the table exactly as it was, and the error goes
    // on to the caller. Shows the progress window for more than one block.
    virtual void PrgFlToTbl(tWorkFile& workFile, platform::Table& table);
    // Send: writes the rows of `table` that pass its filter to the work file, anew or (with
    // `newFile` false) replacing the last block of the file already there. The table's
    // filter is cleared and the table closed afterwards, also on an error.
    virtual void TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile);
    virtual void AfterPrgFlToTbl(tWorkFile& workFile);
    virtual quint8 GetFileNumber() const;     // 0 (declared)
    virtual QString GetFieldMask() const;     // empty
    virtual std::unique_ptr<tEcrPrg> CreateSalePrg() const;   // nothing
    // "N/A": no group in the communications tree (declared)
    virtual QString GetGroupName() const;
    // Whether the file holds the register's items rather than settings; false (declared).
    virtual bool IsItemProgram() const;
    virtual void OpenLookupTable();
    virtual void CloseLookupTable();
    // The file's defaults into `table` (open): its whole default table, or the values of the
    // new row being filled (DefaultsPerRecord). Written in one transaction, or within the one
    // already open on the table's session: a failure half way leaves the table as it was.
    void InsertDefaults(platform::Table& table);
    // Why the table's current row cannot go to the register (a value its record cannot
    // hold), or nothing. Screens ask before a post, imports for every row. Base: nothing.
    virtual QString CheckTableRow(const platform::Table& table) const;
    // What the register's record takes typed into `column` as a number: the decimals it keeps
    // and its least and most value, so a box refuses what the record cannot hold in words of
    // the register's own range, as the user leaves it. Declared files answer from the field's
    // codec and width (RawNumberRange), bits from their count; a file narrows it where the
    // register takes less than its digits hold. Nothing for a column no number of the record
    // goes into (a text, a time, a column kept on the PC only).
    virtual std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const;
    virtual FieldDefs GetFieldDefs() const;   // (declared)
    virtual FieldDefs GetDetailFieldDefs() const;
    virtual IndexDefs GetIndexDefs() const;   // (declared)
    virtual IndexDefs GetDetailIndexDefs() const;
    // "<program id>.<class name>.dat", the program id being this file's machine's for its
    // display name (which adds the machine's MachinePrgs row when it has none).
    virtual QString GetTableName();
    virtual QString GetTargetClassName() const;   // "N/A": a receive fills this class's table
    virtual QString GetDetailTableName();         // empty
    // "<program id>.<name>.dat": a detail table named under this file's program id (that of
    // its display name on its machine), as GetDetailTableName gives it.
    QString DetailTableNamed(const QString& name);
    // The detail table (GetDetailTableName, with the detail definitions) in `folder`, created
    // or brought up to date and open; platform::TableError naming it when it cannot be made.
    std::unique_ptr<platform::Table> OpenDetailTable(const QString& folder);
    // The display name, also the key of the machine's MachinePrgs row. (declared)
    virtual QString GetPrgName() const;
    virtual QString GetReportTemplate() const;   // (declared)
    // The table of `prg` under this file's machine's program id, in the data folder,
    // created or brought up to date and open; closed when that fails. `prg` is freed.
    virtual std::unique_ptr<platform::Table> OpenPrgTable(std::unique_ptr<tEcrPrg> prg);

    // The machine this file belongs to, given by whoever made the object (the queue: the
    // job's machine; the screens: the selected one). An object nobody gave one answers for
    // the machine selected on screen, and throws "No machine is selected" without one.
    void SetMachine(tMachineContext machine) { m_machine = std::move(machine); }
    tMachineContext Machine() const;
    // The family's block codec: one received block (all of it, `BlockLength` bytes) into rows.
    virtual void DecodeBlock(platform::Table& dataSet, const QByteArray& block);
    // After a receive's last block, before the saved copy is merged, in the receive's
    // transaction: a file that gathers its rows across blocks stores them (or fails) here.
    virtual void EndDecode(platform::Table& dataSet);
    // The next block to send into `block` (4,096 bytes, zeroed), its length in `length`;
    // `length` 0 (as it is on the call) ends the file.
    virtual void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length);

    // --- rows of the declared layout, and the one loop between records and the table -----------
    // An empty row of the file's layout (std::logic_error for an undeclared file).
    RecordRow NewRow() const;
    // The table's current row as a row of the layout.
    RecordRow ReadRow(const platform::Table& table) const;
    // The same without copying the values: it reads the table's current row in place, so it
    // holds only until the row changes or the cursor moves (for checks of the row).
    RecordRow ViewRow(const platform::Table& table) const;
    // Appends `row` to `table`: the columns the record fills, and those DecodeRecord set beside it.
    void AppendRow(platform::Table& table, const RecordRow& row) const;
    // `count` records from `offset` of `block` appended to `table` through DecodeRecord.
    void DecodeRecords(platform::Table& table, const QByteArray& block, int offset, int count);
    // Up to `maxCount` rows from the table's current one on into records from `offset` of
    // `block` through EncodeRecord, moving past them; returns how many.
    int EncodeRecords(QByteArray& block, int offset, platform::Table& table, int maxCount);

    // --- selections set by the pending run and the families --------------------------------------
    void SetHeaderValue(int index, qint32 value) { m_headerValues.set(index, value); }   // 0..12
    qint32 GetHeaderValue(int index) const { return m_headerValues.get(index); }
    quint8 GetTerminal(int index) const { return m_terminals.get(index); }               // 1..16
    void SetTerminal(int index, quint8 value) { m_terminals.set(index, value); }

    qint32 BlockNo = 0;        // the block being moved, counted from 1
    qint32 BlockLength = 0;    // its length; 0 ends a send
    qint32 BlockOverhead = 0;  // framing bytes of one transfer block (set by the families)
    qint32 BlockDataSize = 0;  // data bytes of one transfer block
    qint32 TransferMode = 3;   // 3: records as hexadecimal text, 2: binary
    bool ReceiveStored = false;   // a receive came in and is stored (PrgFlToTbl committed)
    // What the last receive has to tell beside its rows (a record byte read as the register
    // reads it though it is no value of its field's form, and the value taken); the protocol
    // module logs it. PrgFlToTbl empties it first.
    QStringList ReceiveNotes;
    // The poll this save completes, when the family queued the save after it
    // (tEcrFamily::SavesAfterPoll); the report is owned by the same job list. Null: a
    // plain save, which touches no poll.
    tEcrRpt* FillTransReport = nullptr;
    // Once the save's job has ended, stored or not: writes what the save brought into the
    // poll it completes. Returns what the session log should say (totals the poll did not
    // get, and why), or nothing. Base: nothing.
    virtual QString CompletePoll(tEcrRpt& poll);

protected:
    // The least and most raw value (before its decimals) the family's record holds in the
    // number field `f` (Number, Signed, Hex); nothing where the family cannot say.
    virtual std::optional<std::pair<qint64, qint64>> RawNumberRange(const FieldSpec& f) const;

    // What InsertDefaults writes, inside its transaction: the file's own default rows or the
    // new row's values. Base: none.
    virtual void FillDefaults(platform::Table& table);

private:
    void prepareTable(platform::Table& table) const;
    const RecordLayout& declaredLayout() const;
    template <typename Read>
    RecordRow readThrough(const platform::Table& table, Read read) const;

    tMachineContext m_machine;
    // The table fields ReadRow last read and AppendRow last wrote, resolved once for a
    // table's opening (a send reads every row through them, a save writes every row).
    struct RowFields;
    mutable std::shared_ptr<RowFields> m_rowFields;
    mutable std::shared_ptr<RowFields> m_appendFields;
    CheckedArray<qint32, 0, 12> m_headerValues;
    CheckedArray<quint8, 1, 16> m_terminals;
};

// The record count rule shared by programming files and reports: `dataBytes` (negative
// counts as 9999) must be a whole number of `recordSize` records, at most `recordsPerBlock`
// of them; otherwise ERecMismatch "Block Size Mismatch, got: N  expecting: M".
int CheckedRecordCount(int dataBytes, int recordSize, int recordsPerBlock);

// "<program id>.<class name>.dat". The program id is typed by users (machine setup); one
// that would not name a plain file in the data folder (empty, starting with ".", holding
// "/", "\", ".." or control characters) gives platform::TableError (BadName) saying so.
QString PrgTableName(const QString& prgId, const QString& className);

// `prg`'s table under `machine`'s program id for it (tMachineContext::OpenPrgTable).
std::unique_ptr<platform::Table> OpenMachinePrgTable(const tMachine& machine, const tEcrPrg& prg);

// The programming object whose screen is open; freed when another screen opens.
extern std::unique_ptr<tEcrPrg> CurrentEcrPrg;
