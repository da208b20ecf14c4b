/*
 * Moves a register's programming between work files of raw blocks and database tables, and
 * supplies the default answers of a programming file class. Receiving reads blocks, lets
 * DecodeBlock turn them into rows and commits them together; sending lets EncodeBlock fill blocks
 * until it makes an empty one. DecodeRecords and EncodeRecords are the per-record helpers for
 * those two hooks, passing a RecordRow between the bytes and the table. Many defaults come from
 * the class's FileSpec, when Spec() gives one. BlockNo and BlockLength are shared by both
 * directions, so one object handles one transfer at a time.
 */
#include "engine/ecrprg.h"

#include "engine/ecrerrors.h"
#include "engine/folders.h"
#include "engine/machine.h"
#include "engine/progress.h"
#include "engine/savedcolumns.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <algorithm>
#include <stdexcept>

// Owns the programming object the shown screen works on, so it must be replaced only after that
// screen has closed.
std::unique_ptr<tEcrPrg> CurrentEcrPrg;

// Id "A1" and class "tPrgDept" give "A1.tPrgDept.dat". logicalName() is called just for its check,
// and its error is replaced by one that names the id the user has to correct.
QString PrgTableName(const QString& prgId, const QString& className)
{
    const QString name = prgId + QLatin1Char('.') + className + QStringLiteral(".dat");
    try {
        platform::tablefiles::logicalName(name);
    } catch (const platform::TableError&) {
        throw platform::TableError(
            platform::TableError::BadName,
            QStringLiteral("The program id \"%1\" cannot name a table: it must not be empty, start with \".\" "
                           "or hold \"/\", \"\\\", \"..\" or control characters. Correct it in the machine setup.")
                .arg(prgId));
    }
    return name;
}

// Uses the machine passed in, whichever machine is selected at the time.
std::unique_ptr<platform::Table> OpenMachinePrgTable(const tMachine& machine, const tEcrPrg& prg)
{
    return tMachineContext(machine.MachineId()).OpenPrgTable(prg);
}

tEcrPrg::tEcrPrg() = default;
tEcrPrg::~tEcrPrg() = default;

// A class without a declaration returns nullptr here, so each method that asks for the spec must
// handle null.
const FileSpec* tEcrPrg::Spec() const { return nullptr; }

void tEcrPrg::CheckSpec() const
{
    if (const FileSpec* spec = Spec())
        ValidateFileSpec(*spec);
}

QString tEcrPrg::ClassName() const
{
    if (const FileSpec* spec = Spec())
        return QLatin1String(spec->className);
    // There is no usable default for the name, so a class must override this or declare a
    // FileSpec; otherwise the first call throws.
    throw std::logic_error("A programming file class gives neither its name nor a declaration");
}

QString tEcrPrg::ParentClassName() const { return {}; }

// Having a parent class is what makes a file a partial one by default: it is sent as an addition,
// and StampsParentWhenSent() follows from that.
tEcrPrg::PartialSend tEcrPrg::GetPartialSend() const
{
    return ParentClassName().isEmpty() ? PartialSend::None : PartialSend::Append;
}

bool tEcrPrg::StampsParentWhenSent() const
{
    return GetPartialSend() != PartialSend::None;
}

bool tEcrPrg::WholeSendReplacesRegisterFile() const { return true; }

void tEcrPrg::DecodeRecord(RecordRow&, const QByteArray&, int&, int) {}
void tEcrPrg::EncodeRecord(QByteArray&, const RecordRow&, int&, int) {}

int tEcrPrg::GetRecordsPerBlock() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->recordsPerBlock : 1;
}
int tEcrPrg::GetRecordStart() const { return 0; }
int tEcrPrg::GetBlockOverhead() const { return 0; }

int tEcrPrg::CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    return CheckedRecordCount(dataBytes, recordSize, recordsPerBlock);
}

// Returns how many whole records the data holds, and throws ERecMismatch unless they fill it
// exactly and fit the block. With 40-byte records and 3 per block, 80 bytes give 2, while 130
// bytes give 3 * 40 = 120 and throw. Empty data gives 0.
int CheckedRecordCount(int dataBytes, int recordSize, int recordsPerBlock)
{
    if (dataBytes < 0)
        dataBytes = 9999;
    // A record size of 0 would divide by zero; with a count of 0 the check then passes for empty
    // data alone.
    const int count = recordSize != 0 ? dataBytes / recordSize : 0;
    if (count <= recordsPerBlock && count * recordSize == dataBytes)
        return count;
    throw ERecMismatch(QStringLiteral("Block Size Mismatch, got: %1  expecting: %2")
                           .arg(dataBytes)
                           .arg(recordSize * recordsPerBlock));
}

int tEcrPrg::GetFirstDataBlock() const { return 1; }
int tEcrPrg::GetLastDataBlock() const { return 32767; }

QTime tEcrPrg::ReadTime(const QByteArray& buffer, int pos, int width) const
{
    return recordcodec::hhmm(ReadNumber(buffer, pos, width, false));
}

void tEcrPrg::WriteTime(QByteArray& buffer, int pos, int width, const QTime& time) const
{
    // The time travels as the decimal number hhmm: 14:35 is written as 1435, and ReadTime() takes
    // it apart again. Seconds are dropped.
    WriteNumber(buffer, pos, width, time.hour() * 100 + time.minute(), false);
}

int tEcrPrg::GetPrgNumber() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->prgNumber : 0;
}

// The base class knows no byte format. A family's class overrides the codecs its records use; the
// rest end up here, with the class and method named for the error.
qint64 tEcrPrg::ReadNumber(const QByteArray&, int, int, bool) const { NoFamilyCodec(ClassName(), "ReadNumber"); }
void tEcrPrg::WriteNumber(QByteArray&, int, int, qint64, bool) const { NoFamilyCodec(ClassName(), "WriteNumber"); }
qint64 tEcrPrg::ReadHex(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "ReadHex"); }
void tEcrPrg::WriteHex(QByteArray&, int, int, qint64) const { NoFamilyCodec(ClassName(), "WriteHex"); }
qint64 tEcrPrg::ReadBits(const QByteArray&, int, int, int) const { NoFamilyCodec(ClassName(), "ReadBits"); }
void tEcrPrg::WriteBits(QByteArray&, int, int, int, qint64) const { NoFamilyCodec(ClassName(), "WriteBits"); }
bool tEcrPrg::GetBit(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "GetBit"); }
void tEcrPrg::SetBit(QByteArray&, int, int, bool) const { NoFamilyCodec(ClassName(), "SetBit"); }
QString tEcrPrg::ReadText(const QByteArray&, int, int) const { NoFamilyCodec(ClassName(), "ReadText"); }
void tEcrPrg::WriteText(QByteArray&, int, int, const QString&) const { NoFamilyCodec(ClassName(), "WriteText"); }

void tEcrPrg::CreateEmptyRecords(platform::Table&) {}
bool tEcrPrg::DefaultsPerRecord() const
{
    const FileSpec* spec = Spec();
    // Without a declaration this answers true, unlike KeepSavedCopy() below, which then answers
    // false.
    return spec ? spec->defaultsPerRecord : true;
}

bool tEcrPrg::KeepSavedCopy() const
{
    const FileSpec* spec = Spec();
    return spec && spec->keepSavedCopy;
}

bool tEcrPrg::HoldsSecrets() const
{
    return !SecretColumns().isEmpty();
}

QStringList tEcrPrg::SecretColumns() const
{
    QStringList columns;
    if (const FileSpec* spec = Spec())
        for (const FieldSpec& f : spec->layout.fields)
            if (f.isSecret && f.column)
                columns << f.name();
    return columns;
}

// Brings back columns the user's table had before the receive. For each received row it looks up
// the saved row with the same key and copies the kept columns over. A row new to the table keeps
// its decoded values, and a saved row that was not received is not brought back.
void tEcrPrg::MergeSavedCopy(platform::Table& savedTable, platform::Table& table)
{
    const FileSpec* spec = Spec();
    if (!spec)
        return;
    const QStringList key = SavedKeyOf(*spec);
    const QStringList kept = SavedColumnsOf(*spec);
    // Without a key the rows cannot be matched, and without kept columns there is nothing to copy.
    if (key.isEmpty() || kept.isEmpty())
        return;
    for (bool more = table.first(); more; more = table.next()) {
        QVariantList keyValues;
        for (const QString& k : key)
            keyValues << table.value(k);
        if (!savedTable.findKey(keyValues))
            continue;
        table.edit();
        for (const QString& column : kept)
            table.setValue(column, savedTable.value(column));
        table.post();
    }
}

int tEcrPrg::GetRecordSize() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->layout.size : 0;
}

quint8 tEcrPrg::GetCapabilities() const
{
    if (const FileSpec* spec = Spec())
        return spec->capabilities;
    return kCapSend | kCapSave | kCapMaintainList | kCapImport | kCapExport;
}

int tEcrPrg::GetRecordCount() const { return 1; }

void tEcrPrg::prepareTable(platform::Table& table) const
{
    // Another cursor holding the table open keeps it from being restructured; a table that
    // exists is then used as it stands, as the screens showing it do.
    if (!CreateOrRestructureTable(table.folder(), GetFieldDefs(), GetIndexDefs(), table.name()) &&
        !platform::tablefiles::exists(table.folder(), table.name()))
        throw platform::TableError(platform::TableError::NotFound,
                                   QStringLiteral("Cannot create the table %1: %2").arg(table.name(), LastTableError()));
}

// Stores a received work file in the table. The order is fixed: prepare the closed table, copy it
// if columns must survive, then empty, decode and merge in one transaction, and call
// AfterPrgFlToTbl() once the table is closed again.
void tEcrPrg::PrgFlToTbl(tWorkFile& workFile, platform::Table& table)
{
    const qint32 blockCount = workFile.openForReading();
    BlockNo = 0;
    ReceiveNotes.clear();
    table.close();
    prepareTable(table);

    std::unique_ptr<platform::Table> saved;
    // The copy must be taken before the table is opened and emptied, as it is the source
    // MergeSavedCopy() reads the old values from.
    if (KeepSavedCopy()) {
        const QString savedName = table.name() + QStringLiteral("_Sav");
        platform::tablefiles::copy(table.folder(), table.name(), savedName);
        saved = std::make_unique<platform::Table>(table.folder(), savedName);
    }

    table.open();
    std::unique_ptr<IProgress> progress;
    if (blockCount > 1)
        progress = progressService().progress(QStringLiteral("Saving Data"),
                                              QStringLiteral("Saving %1 Program...").arg(GetPrgName()), 100);
    // Emptying and decoding form one transaction: a receive that fails halfway must not
    // leave the user's programming half replaced.
    try {
        platform::Transaction transaction = table.session().transaction();
        // A file that does not replace its table adds its records to the rows already there.
        if (ReplacesTable())
            table.emptyTable();
        QByteArray block;
        while (workFile.readBlock(block)) {
            ++BlockNo;
            BlockLength = int(block.size());
            // Block 3 of 8 gives 300 / 8 = 37. The 64-bit product avoids overflow on long files,
            // and the cap holds if more blocks arrive than the header count promised.
            if (progress)
                progress->setPosition(std::min(100, int(qint64(BlockNo) * 100 / blockCount)));
            if (BlockLength > 0)
                DecodeBlock(table, block);
        }
        // Runs before the merge and inside the transaction, so rows completed here also get their
        // saved columns and are undone with the rest on failure.
        EndDecode(table);
        if (saved) {
            saved->open();
            MergeSavedCopy(*saved, table);
            saved->close();
        }
        transaction.commit();
    } catch (...) {
        // The transaction object has already been destroyed when this handler runs, so the table
        // is closed after the uncommitted work has ended.
        table.close();
        throw;
    }
    // Set after the commit, so an exception on the way here leaves it untouched.
    ReceiveStored = true;
    progress.reset();
    table.close();
    AfterPrgFlToTbl(workFile);
}

// Encodes the table into a work file, either a new one or one that is continued. EncodeBlock()
// gets BlockNo and BlockLength by reference: it advances the first and reports the bytes it made
// in the second, and a length of 0 ends the loop.
void tEcrPrg::TblToPrgFl(tWorkFile& workFile, platform::Table& table, bool newFile)
{
    qint32 oldCount = 0;
    if (newFile) {
        workFile.create();
        BlockNo = 0;
        BlockLength = 0;
    } else {
        oldCount = workFile.openAtLastBlock();
        // With 5 blocks in the file, numbering resumes at 4; an empty file starts at 0 and not at
        // -1.
        BlockNo = std::max(0, oldCount - 1);
    }

    const auto cleanUp = [&table] {
        table.clearFilter();
        table.close();
    };
    try {
        table.close();
        prepareTable(table);
        table.open();
        const std::unique_ptr<IProgress> process = progressService().process(QStringLiteral("Preparing Data"));
        QByteArray buffer(tWorkFile::kMaxBlockLength, '\0');
        do {
            BlockLength = 0;
            EncodeBlock(buffer, BlockNo, table, BlockLength);
            // Checked before the append, because the encoder sets the length itself and left()
            // would silently cut a block that is too long.
            if (BlockLength > buffer.size() || BlockLength > tWorkFile::kMaxBlockLength)
                throw EWorkFileError(QStringLiteral("%1 made a block of %2 bytes").arg(ClassName()).arg(BlockLength));
            if (BlockLength > 0) {
                workFile.appendBlock(buffer.left(BlockLength));
                // A fresh zeroed buffer keeps bytes of the previous block out of places the next
                // one does not write.
                buffer = QByteArray(tWorkFile::kMaxBlockLength, '\0');
            }
        } while (BlockLength > 0);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    // Reached only when encoding succeeded. The larger number is stored so that continuing a file
    // never lowers its block count.
    workFile.finish(std::max(BlockNo, oldCount));
}

void tEcrPrg::AfterPrgFlToTbl(tWorkFile&) {}
void tEcrPrg::EndDecode(platform::Table&) {}

// A machine without an id for this file passes an empty one, and PrgTableName() then throws with
// its advice to correct the setup.
QString tEcrPrg::DetailTableNamed(const QString& name)
{
    return PrgTableName(Machine().PrgId(GetPrgName()).value_or(QString()), name);
}

// Returns the detail table already open, owned by the caller. Unlike prepareTable(), it does not
// settle for an existing table that could not be restructured.
std::unique_ptr<platform::Table> tEcrPrg::OpenDetailTable(const QString& folder)
{
    const QString name = GetDetailTableName();
    if (!CreateOrRestructureTable(folder, GetDetailFieldDefs(), GetDetailIndexDefs(), name))
        throw platform::TableError(platform::TableError::BadDefinition,
                                   QStringLiteral("%1: the table %2 cannot be made").arg(GetPrgName(), name));
    auto table = std::make_unique<platform::Table>(folder, name);
    table->open();
    return table;
}
quint8 tEcrPrg::GetFileNumber() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->fileNumber : 0;
}
QString tEcrPrg::GetFieldMask() const { return {}; }
std::unique_ptr<tEcrPrg> tEcrPrg::CreateSalePrg() const { return nullptr; }
QString tEcrPrg::GetGroupName() const
{
    const FileSpec* spec = Spec();
    return spec ? QLatin1String(spec->group) : QStringLiteral("N/A");
}
bool tEcrPrg::IsItemProgram() const
{
    const FileSpec* spec = Spec();
    return spec && spec->itemProgram;
}
void tEcrPrg::OpenLookupTable() {}
void tEcrPrg::CloseLookupTable() {}
void tEcrPrg::InsertDefaults(platform::Table& table)
{
    // A table of a thousand rows posted one by one would sync the disk a thousand times.
    const bool makesRows = table.state() == platform::Table::State::Browse;
    platform::Transaction transaction = table.session().transactionOrJoin();
    try {
        FillDefaults(table);
        transaction.commit();
    } catch (...) {
        if (makesRows && table.state() != platform::Table::State::Browse)
            table.cancel();   // a row left half made goes with the others
        throw;
    }
}

void tEcrPrg::FillDefaults(platform::Table&) {}
FieldDefs tEcrPrg::GetFieldDefs() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->layout.fieldDefs() : FieldDefs();
}

FieldDefs tEcrPrg::GetDetailFieldDefs() const { return {}; }

IndexDefs tEcrPrg::GetIndexDefs() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->layout.indexDefs() : IndexDefs();
}
IndexDefs tEcrPrg::GetDetailIndexDefs() const { return {}; }

// A machine set on this object wins; without one the answer follows the selection, so it can
// change between two calls.
tMachineContext tEcrPrg::Machine() const
{
    return m_machine.IsSet() ? m_machine : SelectedMachineContext();
}

QString tEcrPrg::GetTableName()
{
    return Machine().PrgTableName(*this);
}

QString tEcrPrg::GetTargetClassName() const { return QStringLiteral("N/A"); }
QString tEcrPrg::GetDetailTableName() { return {}; }
QString tEcrPrg::GetPrgName() const
{
    if (const FileSpec* spec = Spec())
        return QLatin1String(spec->prgName);
    throw std::logic_error("A programming file class gives neither its display name nor a declaration");
}

QString tEcrPrg::GetReportTemplate() const
{
    const FileSpec* spec = Spec();
    return spec ? QLatin1String(spec->reportTemplate) : QString();
}

// `prg` must not be null. It is consumed: the object is freed when the call ends, while the table
// goes to the caller.
std::unique_ptr<platform::Table> tEcrPrg::OpenPrgTable(std::unique_ptr<tEcrPrg> prg)
{
    return Machine().OpenPrgTable(*prg);
}

const RecordLayout& tEcrPrg::declaredLayout() const
{
    const FileSpec* spec = Spec();
    if (!spec)
        throw std::logic_error(QStringLiteral("%1 declares no record layout").arg(ClassName()).toStdString());
    return spec->layout;
}

RecordRow tEcrPrg::NewRow() const
{
    return RecordRow(declaredLayout());
}

// Column handles of one table for one layout, looked up once so that reading or appending many
// rows does not search the columns by name each time.
struct tEcrPrg::RowFields {
    const platform::Table* table = nullptr;
    const RecordLayout* layout = nullptr;
    std::vector<platform::Table::Field> fields;   // by the layout's field; invalid: no column

    // A column the table lacks throws, unless `absentAllowed` (its handle stays invalid).
    void resolve(const platform::Table& t, const RecordLayout& l, bool absentAllowed = false)
    {
        table = &t;
        layout = &l;
        // Starts from invalid handles, so nothing from an earlier table survives and a field
        // without a column stays invalid.
        fields.assign(l.fields.size(), platform::Table::Field());
        for (size_t i = 0; i < l.fields.size(); ++i)
            if (const char* column = l.fields[i].column)
                if (!absentAllowed || t.schema().field(QLatin1String(column)))
                    fields[i] = t.field(QLatin1String(column));
    }
    bool resolvedFor(const platform::Table& t, const RecordLayout& l) const
    {
        // Comparing addresses is not enough: the same table object may have been closed and
        // reopened since, which makes its old handles stale.
        return table == &t && layout == &l && heldBy(t);
    }
    // Whether the handles belong to `t`'s current opening (all were resolved together).
    bool heldBy(const platform::Table& t) const
    {
        const auto held = std::find_if(fields.begin(), fields.end(), [](const platform::Table::Field& f) { return f.isValid(); });
        // The first valid handle speaks for the rest. With no valid handle there is nothing that
        // could be stale.
        return held == fields.end() || t.holds(*held);
    }
    // Copies the values into a row of its own; fields without a column keep what a new row holds.
    RecordRow load() const
    {
        RecordRow row(*layout);
        for (int i = 0; i < row.size(); ++i)
            if (fields[size_t(i)].isValid())
                row[i] = table->value(fields[size_t(i)]);
        return row;
    }
    // Points at the table's own values instead of copying them, so the row is for use before the
    // table is moved, edited or closed.
    RecordRow view() const
    {
        // Static because the returned row still points at it after this call.
        static const QVariant absent;
        std::vector<const QVariant*> values(fields.size(), &absent);
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].isValid())
                values[i] = &table->value(fields[i]);
        return RecordRow::viewing(*layout, std::move(values));
    }
};

template <typename Read>
RecordRow tEcrPrg::readThrough(const platform::Table& table, Read read) const
{
    const RecordLayout& layout = declaredLayout();
    if (!m_rowFields)
        m_rowFields = std::make_shared<RowFields>();
    // Resolved again for another table or layout, or when the table was opened again since.
    if (!m_rowFields->resolvedFor(table, layout))
        m_rowFields->resolve(table, layout);
    return read(*m_rowFields);
}

RecordRow tEcrPrg::ReadRow(const platform::Table& table) const
{
    return readThrough(table, [](const RowFields& fields) { return fields.load(); });
}

RecordRow tEcrPrg::ViewRow(const platform::Table& table) const
{
    return readThrough(table, [](const RowFields& fields) { return fields.view(); });
}

void tEcrPrg::AppendRow(platform::Table& table, const RecordRow& row) const
{
    const RecordLayout& layout = *row.layout();
    // Kept apart from m_rowFields because these handles are resolved with missing columns allowed.
    // Shared, they could let ReadRow() pass over a missing column that it should report.
    if (!m_appendFields)
        m_appendFields = std::make_shared<RowFields>();
    if (!m_appendFields->resolvedFor(table, layout))
        m_appendFields->resolve(table, layout, true);
    table.append();
    // Every decoded value, and the columns a file's own DecodeRecord filled beside the record
    // (a number from the record's place, a built-in text).
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& field = layout.fields[size_t(i)];
        // A field that is not decoded is written only if it has a column and something filled it;
        // a null there would otherwise overwrite the value the new row starts with.
        if (!field.decodes() && (!field.column || row.at(i).isNull()))
            continue;
        const platform::Table::Field& handle = m_appendFields->fields[size_t(i)];
        if (handle.isValid())
            table.setValue(handle, row.at(i));
        else
            table.setValue(QLatin1String(field.column), row.at(i));   // refused, naming the column
    }
    table.post();
}

// Each record starts from a fresh row, so a field that DecodeRecord() leaves alone does not
// inherit the value of the record before. `offset` is handed on by reference, and the decoder may
// move it.
void tEcrPrg::DecodeRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        AppendRow(table, row);
    }
}

// Starts at the table's current row and leaves it on the first row not yet encoded, so the next
// block carries on there. Ten rows with a `maxCount` of 4 give 4, 4, 2 and then 0.
int tEcrPrg::EncodeRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    int count = 0;
    while (count < maxCount && !table.eof()) {
        EncodeRecord(block, ReadRow(table), offset, count);
        ++count;
        table.next();   // eof() after the last row
    }
    return count;
}

QString tEcrPrg::CheckTableRow(const platform::Table&) const
{
    return {};
}

// Gives the limits for a number typed into `column`, or nothing when there is no rule: an unknown
// column, a field that is not sent, a type that is not a number, or a codec whose range is not
// known.
std::optional<platform::NumberRule> tEcrPrg::TypedNumberRule(const QString& column) const
{
    const FileSpec* spec = Spec();
    const int index = spec ? spec->layout.columnIndex(column) : -1;
    if (index < 0)
        return std::nullopt;
    const FieldSpec& f = spec->layout.fields[size_t(index)];
    if (!f.encodes() || f.type == FieldType::Boolean || f.type == FieldType::String || f.type == FieldType::Time)
        return std::nullopt;
    if (f.codec == Codec::Bits) {
        // The number of bits alone sets this range, so no family has to supply it.
        const auto [least, most] = BitsRange(f.bits);
        return platform::numberRule(0, least, most);
    }
    if (f.codec != Codec::Number && f.codec != Codec::Signed && f.codec != Codec::Hex)
        return std::nullopt;
    const std::optional<std::pair<qint64, qint64>> range = RawNumberRange(f);
    if (!range)
        return std::nullopt;
    // The range is that of the raw number in the record; the field's decimals are passed along
    // with it.
    return platform::numberRule(f.decimals, range->first, range->second);
}

// How wide a raw number can be depends on the family's encoding, so without an override number,
// signed and hex fields get no typing rule.
std::optional<std::pair<qint64, qint64>> tEcrPrg::RawNumberRange(const FieldSpec&) const
{
    return std::nullopt;
}

QString tEcrPrg::CompletePoll(tEcrRpt&)
{
    return {};
}

void tEcrPrg::DecodeBlock(platform::Table&, const QByteArray&) {}
// Leaves the length at 0, so TblToPrgFl() appends no block for a class that does not override
// this.
void tEcrPrg::EncodeBlock(QByteArray&, int&, platform::Table&, int&) {}
