/*
 * Keeps the Polling tables open and tracks one selected machine together with its maintenance
 * object. OpenTables prepares the tables, SelectMachine finds a row and builds CurrentEcr from it,
 * and SaveSelection writes the result to the INI file. Selecting, clearing and destruction save
 * first, because saving reads both CurrentEcr and the id held by CurrentMachine. The Machine
 * cursor belongs to CurrentMachine and is shared by the methods that list or look up machines, so
 * its position lasts only until the next such call.
 */
#include "engine/tdmpolling.h"

#include "engine/ecr.h"
#include "engine/ecrmaint.h"
#include "engine/ecrprg.h"
#include "engine/folders.h"
#include "engine/pollnumbers.h"
#include "engine/programini.h"
#include "engine/shippedfiles.h"
#include "engine/machine.h"
#include "platform/desktop/dialogservice.h"
#include "platform/ini/inifile.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

const QString TdmPolling::kImagesTable = QStringLiteral("Images");

namespace {

const QString kLastMachineSection = QStringLiteral("Last Machine");
const QString kMachineIdKey = QStringLiteral("MachineId");

// Returns false only after the user has seen `failure`, so callers need no message of their own.
bool ensureTable(const QString& folder, FieldDefs fields, IndexDefs indexes, const QString& name, const QString& failure)
{
    if (CreateOrRestructureTable(folder, std::move(fields), std::move(indexes), name))
        return true;
    platform::showMessage(failure);
    return false;
}

}  // namespace

TdmPolling::TdmPolling()
{
    OpenTables();
}

TdmPolling::~TdmPolling()
{
    for (auto& table : m_work)
        table.reset();
    // Must come before the resets below: with CurrentEcr or CurrentMachine gone, SaveSelection
    // returns without writing anything.
    SaveSelection();
    CurrentEcrPrg.reset();
    CurrentEcr.reset();
    m_images.reset();
    CurrentMachine.reset();
}

platform::Table& TdmPolling::PointWorkTable(WorkTable which, const QString& folder, const QString& tableName)
{
    // A reference to the slot itself, so the assignment below frees the table it held. Pointers
    // obtained earlier for the same `which` dangle from then on. The new table is returned
    // unopened.
    std::unique_ptr<platform::Table>& table = m_work[size_t(which)];
    table = std::make_unique<platform::Table>(folder, tableName);
    return *table;
}

void TdmPolling::OpenTables()
{
    // Replaces the machine object and its cursors, so pointers from tblMachine() or
    // tblMachinePrgs() must be fetched again after this call.
    CurrentMachine = std::make_unique<tMachine>();
    m_images.reset();

    QString dataFolder, reportFolder;
    try {
        dataFolder = dataPath(QStringLiteral("Polling"));
        reportFolder = reportPath(QStringLiteral("Polling"));
    } catch (const std::exception& e) {
        // Without the settings file there are no folders to open anything in.
        platform::showMessage(QString::fromUtf8(e.what()));
        return;
    }

    // The results are kept in separate variables rather than chained with &&, so a failure here
    // does not stop the programs table from being tried and reported too.
    const bool machine = ensureTable(dataFolder, tMachine::MachineFieldDefs(), tMachine::MachineIndexDefs(),
                                     QStringLiteral("Machine"), QStringLiteral("Error opening or creating machine table"));
    const bool prgs = ensureTable(dataFolder, tMachine::PrgsFieldDefs(), tMachine::PrgsIndexDefs(),
                                  QStringLiteral("MachinePrgs"),
                                  QStringLiteral("Error opening or creating machine programs table"));
    if (!EnsureAllPollsTable(reportFolder))
        platform::showMessage(QStringLiteral("Error opening or creating AllPolls table"));

    // Its own message already said what failed; opening would only add a second one.
    if (machine && prgs)
        CurrentMachine->OpenTables();
    try {
        // Opened through a local and moved into the member only on success: a non-null m_images
        // has therefore been opened, which Image() relies on.
        auto images = std::make_unique<platform::Table>(shippedTableFolder(kImagesTable), kImagesTable);
        images->open();
        m_images = std::move(images);
    } catch (const platform::TableError&) {
        // Missing pictures are reported when the bar asks for them.
    }
}

platform::Table* TdmPolling::tblMachine() const
{
    return CurrentMachine ? CurrentMachine->MachineTable() : nullptr;
}

platform::Table* TdmPolling::tblMachinePrgs() const
{
    return CurrentMachine ? CurrentMachine->MachinePrgsTable() : nullptr;
}

QStringList TdmPolling::GetMachineIds() const
{
    QStringList ids;
    platform::Table* machine = tblMachine();
    if (!machine || !machine->isOpen())
        return ids;
    // Changes the index and position of CurrentMachine's own cursor and does not restore them;
    // find a row again before reading it after this call.
    machine->setIndexName(QString());
    for (bool more = machine->first(); more; more = machine->next())
        ids << machine->value(QStringLiteral("MachineID")).toString();
    return ids;
}

QByteArray TdmPolling::Image(int imageNumber)
{
    // If open() throws, m_images stays null, so the next call tries again.
    if (!m_images) {
        auto images = std::make_unique<platform::Table>(shippedTableFolder(kImagesTable), kImagesTable);
        images->open();
        m_images = std::move(images);
    }
    m_images->setIndexName(QString());
    if (!m_images->findKey({imageNumber}))
        return {};
    return m_images->value(QStringLiteral("Image")).toByteArray();
}

QList<QByteArray> TdmPolling::Pictures(const QList<int>& imageNumbers)
{
    // Sized up front so that results keep their places: for {5, 99, 7} with no row 99, the list
    // has three entries and the middle one is empty. An error partway keeps the pictures already
    // read.
    QList<QByteArray> pictures(imageNumbers.size());
    try {
        // A local cursor, since this static method has no m_images to use; it closes on return.
        platform::Table images(shippedTableFolder(kImagesTable), kImagesTable);
        images.open();
        for (int i = 0; i < imageNumbers.size(); ++i)
            if (images.findKey({imageNumbers[i]}))
                pictures[i] = images.value(QStringLiteral("Image")).toByteArray();
    } catch (const platform::TableError&) {
        // No pictures: bare buttons, the pages work the same.
    }
    return pictures;
}

std::optional<MachineIds> TdmPolling::SelectMachine(const QString& machineId)
{
    // Has to run while CurrentEcr and the machine id still belong to the previous selection; after
    // SetMachineId the old recent screens would be stored under the new id.
    SaveSelection();
    CurrentEcrPrg.reset();
    CurrentEcr.reset();
    if (!CurrentMachine)
        return std::nullopt;
    CurrentMachine->SetMachineId(machineId);
    // FindMachine is tried only once the tables are ready. Either failure leaves no id and no
    // CurrentEcr, the same state as ClearSelection.
    if (!CurrentMachine->EnsureTables() || !CurrentMachine->FindMachine()) {
        CurrentMachine->SetMachineId(QString());
        return std::nullopt;
    }
    platform::Table& row = *CurrentMachine->MachineTable();
    const MachineIds ids{row.value(QStringLiteral("MachineID")).toString(), row.value(QStringLiteral("ProgramID")).toString()};
    // The stored spelling: it names the INI section and the tables kept for this machine.
    CurrentMachine->SetMachineId(ids.machineId);
    // An unusable id is reported but the machine stays selected; only its saving is skipped later.
    const QString sectionError = MachineIdSectionError(ids.machineId);
    if (!sectionError.isEmpty())
        platform::showMessage(sectionError);

    const int mfg = row.value(QStringLiteral("Mfg")).toInt();
    const int model = row.value(QStringLiteral("Model")).toInt();
    const int rom = row.value(QStringLiteral("ROM Version")).toInt();
    CurrentEcr = tMachine::CreateRegisterObject(mfg, model, true, rom);
    return ids;
}

void TdmPolling::ClearSelection()
{
    SaveSelection();
    CurrentEcrPrg.reset();
    CurrentEcr.reset();
    if (CurrentMachine)
        CurrentMachine->SetMachineId(QString());
}

void TdmPolling::SaveSelection()
{
    if (!CurrentEcr || !CurrentMachine)
        return;
    const QString id = CurrentMachine->MachineId();
    // Silent, because SelectMachine has already shown this message for the id.
    if (!MachineIdSectionError(id).isEmpty())
        return;
    try {
        // Both writes share one try: if this one throws, the last machine is not updated either.
        WriteRecentList(id, CurrentEcr->Recent);
        UpdateProgramIni([&id](platform::IniFile& ini) { ini.writeString(kLastMachineSection, kMachineIdKey, id); });
    } catch (const platform::IniError& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
}

FieldDefs TdmPolling::ImagesFieldDefs()
{
    FieldDefs defs;
    AddFieldDef(1, QStringLiteral("ImageNumber"), FieldType::Integer, 0, false, defs);
    AddFieldDef(2, QStringLiteral("Image"), FieldType::Blob, 0, false, defs);
    AddFieldDef(3, QStringLiteral("Description"), FieldType::String, 30, false, defs);
    return defs;
}

IndexDefs TdmPolling::ImagesIndexDefs()
{
    IndexDefs defs;
    // The primary index has an empty name, which is why Image() selects it with an empty QString
    // before looking up a number.
    AddIndexDef(1, QString(), QStringLiteral("ImageNumber"), IndexOption::Primary, defs);
    return defs;
}

QString MachineIdSectionError(const QString& machineId)
{
    const bool lineBreak = machineId.contains(u'\r') || machineId.contains(u'\n') || machineId.contains(QChar(0));
    // Trimming serves only the emptiness test: "   " is refused, while " A " passes with its
    // spaces. "A]1" is refused because "]" closes a section header.
    if (machineId.trimmed().isEmpty() || lineBreak || machineId.contains(u']'))
        return QStringLiteral("The Machine ID \"%1\" cannot be used in the settings file: it must not be empty nor "
                              "hold \"]\" or a line break. Its recent screens and the last machine are not kept. "
                              "Please give the machine another Machine ID in the machine setup.")
            .arg(QString(machineId).replace(u'\r', u' ').replace(u'\n', u' '));
    return {};
}
