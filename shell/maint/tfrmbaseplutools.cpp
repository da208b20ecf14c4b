// The PLU screens' data check and Tools the register families share: field rules, the check
// of every row, and the mass update and mass create, each all or nothing.
#include "shell/maint/tfrmbaseplu.h"

#include "engine/ecr.h"
#include "engine/ecrmaint.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/progress.h"
#include "engine/recordlayout.h"
#include "engine/tableschema.h"
#include "platform/desktop/dialogservice.h"
#include "platform/legacy/bgrcolor.h"
#include "platform/table/fielddef.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "platform/text/messagetext.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/numberreader.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmmassupdate.h"
#include "shell/maint/tplumasscreate.h"
#include "shell/programstate.h"

#include <QLocale>
#include <QScopeGuard>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <optional>

using kit::DataTable;
using platform::FieldType;

namespace {

// No value, or text of blanks only. A number or a flag is never blank: the data check asks
// this of every rule's field on every row, so those make no text to find it out.
bool isBlank(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Bool:
        return value.isNull();
    default:
        return value.isNull() || value.toString().trimmed().isEmpty();
    }
}

const QString kRulesPluCode = QStringLiteral("PLUCode");
const QString kRulesType = QStringLiteral("Type");

// The highest code of each code type as the data check knows it (UPC A: twelve digits),
// and the type's name in the message, which says the codes it takes: a PLU takes 1 to 99,999
// (never "a maximum 13 digits", which a code of six digits keeps).
struct PluCodeType {
    qint64 highest;
    const char* text;
};
constexpr PluCodeType kCheckedCodeTypes[] = {{99999, "PLU"},
                                             {9999999999999LL, "EAN 13"},
                                             {99999999, "EAN 8"},
                                             {999999999999LL, "UPC A"},
                                             {999999, "UPC E"}};

// "1 to 99,999": the codes a type or a rule takes, as the messages write a range.
QString codeRange(double low, double high)
{
    const QLocale english(QLocale::English);
    return english.toString(qlonglong(low)) + QStringLiteral(" to ") + english.toString(qlonglong(high));
}

// The register's own declaration of `field` of CurrentEcrPrg's file when its record holds
// the field as a number (so many decimals of it); nullptr for a field the PC keeps alone, one
// the record holds otherwise, or a file declaring none.
const FieldSpec* registerField(const QString& field)
{
    const FileSpec* spec = CurrentEcrPrg ? CurrentEcrPrg->Spec() : nullptr;
    if (!spec)
        return nullptr;
    for (const FieldSpec& f : spec->layout.fields)
        if (f.column && f.name().compare(field, Qt::CaseInsensitive) == 0)
            return f.encodes() && (f.codec == Codec::Number || f.codec == Codec::Signed || f.codec == Codec::Hex) ? &f
                                                                                                                 : nullptr;
    return nullptr;
}

// The decimals a number typed for `field` (of type `type`) may have: a percentage to the
// hundredth of a hundredth; an amount or value as the register keeps the field, else as its
// column keeps it (Currency four, a whole number none).
int massUpdateDecimals(const QString& field, FieldType type, int unit)
{
    if (unit == TfrmMassUpdate::AddPercent)
        return 4;
    if (const FieldSpec* held = registerField(field))
        return held->decimals;
    return type == FieldType::Float || type == FieldType::Currency ? 4 : 0;
}

bool wholeNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Word || type == FieldType::AutoInc
           || type == FieldType::LargeInt;
}

// What `text`, typed as the Mass Update dialog's "Value" for `field` of `table`, stands for:
// a number as the one number reader takes it (never rounded, cut or read as another number),
// the value itself by `held`, the rule of the field's box (FieldNumberRule); a flag from
// "1"/"0"/"True"/"False", other text as typed. Nothing when the field cannot take it, and why in
// `refusal`, naming "Value" and the rule the text breaks.
std::optional<QVariant> massUpdateValue(const kit::DataTable& table, const QString& field, int unit,
                                        const QString& text, QString* refusal,
                                        const std::optional<platform::NumberRule>& held = std::nullopt)
{
    const QString box = kit::boxName(QStringLiteral("Value"));
    const FieldType type = table.fieldDef(field).type;
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    if (type == FieldType::Boolean && unit == TfrmMassUpdate::UseEnteredValue) {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return QVariant(true);
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return QVariant(false);
        return refuse(box + QStringLiteral(": \"%1\" is neither True nor False").arg(platform::startOf(text)));
    }
    const bool number = wholeNumber(type) || type == FieldType::Float || type == FieldType::Currency;
    if (!number && unit == TfrmMassUpdate::UseEnteredValue)
        return QVariant(text);
    const int decimals = wholeNumber(type) && unit == TfrmMassUpdate::UseEnteredValue
                             ? 0
                             : massUpdateDecimals(field, type, unit);
    platform::NumberRule rule = kit::numberRule(decimals);
    if (held && unit == TfrmMassUpdate::UseEnteredValue)
        rule = platform::narrowed(*held, rule);
    const kit::TypedNumber typed = kit::readNumber(text, rule, box);
    if (!typed.read())
        return refuse(typed.refusal);
    if (typed.empty)
        return refuse(box + QStringLiteral(": no number is typed"));
    if (rule.decimals == 0)
        return QVariant(qlonglong(*typed.units));
    return QVariant(typed.value());
}

// Why `value`, made for a row by adding to its field, breaks `held` (the rule of the field's
// box), naming "Value"; empty when it keeps it.
QString heldRefusal(const QVariant& value, const std::optional<platform::NumberRule>& held)
{
    if (!held)
        return {};
    QString text = QString::number(value.toDouble(), 'f', 8);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return kit::readNumber(text, *held, kit::boxName(QStringLiteral("Value"))).refusal;
}

// Whether the table `name` in `folder` holds no row.
bool noRows(const QString& folder, const QString& name)
{
    platform::Table table(folder, name);
    table.open();
    return table.isEmpty();
}

// Whether the current register's Maintain page lists the screen of `prg`'s file; true
// without a register to ask.
bool maintainListsScreenOf(const tEcrPrg& prg)
{
    if (!CurrentEcr)
        return true;
    const IProgramScreens* screens = programScreens();
    for (int i = 0; i < CurrentEcr->ProgramCount(); ++i)
        if (CurrentEcr->ProgramClassName(i).compare(prg.ClassName(), Qt::CaseInsensitive) == 0)
            return !screens || screens->HasProgramScreen(*CurrentEcr, i, prg);
    return true;
}

// Ten-thousandths, as Currency holds them.
qint64 currencyUnits(double value)
{
    return std::llround(value * 10000);
}

// `old` changed by `unit` and `entered`: money in Currency, an amount added as it is (a price
// it makes finer than the register keeps is refused by the post), a percentage of it rounded to
// the cent; other numbers as they come.
QVariant changedValue(FieldType type, int unit, double old, double entered)
{
    if (type != FieldType::Currency)
        return unit == TfrmMassUpdate::AddValue ? old + entered : old * (entered / 100 + 1);
    if (unit == TfrmMassUpdate::AddValue)
        return double(currencyUnits(old) + currencyUnits(entered)) / 10000;
    const long double units = (long double)currencyUnits(old) * (1000000 + currencyUnits(entered)) / 1000000;
    return double(std::llround(units / 100)) / 100;
}

} // namespace

qint64 HighestPluCode(int type)
{
    switch (type) {
    case 0: return 99999;
    case 1:
    case 3: return 9999999999999LL;
    case 2: return 99999999;
    case 4: return 999999;
    default: return 0;
    }
}

void TfrmBasePLU::AddToolsMenu(const QString& verifyCaption)
{
    AddToolsMenu(QStringLiteral("Mass Update"), QStringLiteral("Mass Create"), verifyCaption);
}

void TfrmBasePLU::AddToolsMenu(const QString& massUpdateCaption, const QString& massCreateCaption,
                               const QString& verifyCaption)
{
    QMenu* tools = mnuPrg->addMenu(QStringLiteral("Tools"));
    MassUpdate1 = tools->addAction(massUpdateCaption);
    MassCreate1 = tools->addAction(massCreateCaption);
    Verify1 = tools->addAction(verifyCaption);
    connect(MassUpdate1, &QAction::triggered, this, [this] { kit::runGuarded([this] { MassUpdate1Click(); }); });
    connect(MassCreate1, &QAction::triggered, this, [this] { kit::runGuarded([this] { MassCreate1Click(); }); });
    connect(Verify1, &QAction::triggered, this, [this] { kit::runGuarded([this] { Verify1Click(); }); });
}

// --- the check --------------------------------------------------------------------------------

std::unique_ptr<EPLUException> TfrmBasePLU::CheckRules(std::span<const PluFieldRule> rules)
{
    for (const PluFieldRule& rule : rules) {
        const QString field = QLatin1String(rule.field);
        const QVariant value = tblToUse.value(field);
        const bool empty = isBlank(value);
        switch (rule.kind) {
        case PluFieldRule::Bool:
            if (empty)
                return std::make_unique<EBoolInvalid>(tblToUse, field);
            break;
        case PluFieldRule::NotNegative:
            if (empty || value.toDouble() < 0)
                return std::make_unique<EBoolInvalid>(tblToUse, field);
            break;
        case PluFieldRule::Range:
        case PluFieldRule::TypeRange: {
            // both ends valid; compared in cents, so money to the cent and 99.5 above 99
            const double v = value.toDouble();
            if (empty || std::llround(v * 100) < std::llround(rule.low * 100)
                || std::llround(v * 100) > std::llround(rule.high * 100)) {
                if (rule.kind == PluFieldRule::TypeRange)
                    return std::make_unique<ETypeInvalid>(tblToUse, field, QLatin1String(rule.rangeText),
                                                          codeRange(rule.low, rule.high));
                return std::make_unique<ERangeInvalid>(tblToUse, field, QLatin1String(rule.rangeText));
            }
            break;
        }
        }
    }
    return nullptr;
}

std::unique_ptr<EPLUException> TfrmBasePLU::CheckCodeForType()
{
    const QVariant type = tblToUse.value(kRulesType);
    const int t = type.toInt();
    if (type.isNull() || t < 0 || t > 4)
        return nullptr;
    const QVariant code = tblToUse.value(kRulesPluCode);
    const double c = code.toDouble();
    if (code.isNull() || c < 1 || c > double(kCheckedCodeTypes[t].highest))
        return std::make_unique<ETypeInvalid>(tblToUse, kRulesPluCode, QLatin1String(kCheckedCodeTypes[t].text),
                                              codeRange(1, double(kCheckedCodeTypes[t].highest)));
    return nullptr;
}

// The class descriptions of the row the check is on, written only when they differ. A row
// whose post is refused keeps its old descriptions: its bad value is the rules' to report.
void TfrmBasePLU::refreshClassesOfCheckedRow()
{
    m_keepStamp = tblToUse.state() == DataTable::State::Browse && tblToUse.hasField(QStringLiteral("DtModified"));
    if (m_keepStamp)
        m_keptStamp = tblToUse.value(QStringLiteral("DtModified"));
    try {
        grdDataColExit();
    } catch (const platform::TableError&) {
        if (tblToUse.state() != DataTable::State::Browse)
            tblToUse.cancel();
    }
    m_keepStamp = false;
}

bool TfrmBasePLU::CheckEveryRow()
{
    if (tblToUse.isEmpty())
        return true;
    const kit::Bookmark standing = tblToUse.bookmark();
    std::unique_ptr<EPLUException> bad;
    {
        const std::unique_ptr<IProgress> progress = progressService().progress(
            QStringLiteral("PLU Data Check"), QStringLiteral("Checking PLU's for Invalid Data"), tblToUse.recordCount());
        tblToUse.disableControls();
        try {
            int done = 0;
            for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
                if (RefreshesClasses())
                    refreshClassesOfCheckedRow();
                bad = CheckRow();
                if (bad)
                    break;   // the table stays on the bad row
                progress->setPosition(++done);
            }
        } catch (...) {
            tblToUse.enableControls();
            throw;
        }
        tblToUse.enableControls();
    }
    if (bad) {
        bad->ShowInGrid(grdData, &tblToUse);
        return false;
    }
    grdData->setActiveRowColor(platform::legacy::fromBgr(0xFF8000));
    if (SearchesDuplicates() && FindDuplicates())
        return false;   // the duplicates shown
    // every row good: the screen stays on the PLU it stood on, not the last one checked
    tblToUse.returnTo(standing);
    return true;
}

void TfrmBasePLU::Verify1Click()
{
    if (DataCheck())
        Unchanged = true;
}

// --- mass update ------------------------------------------------------------------------------

void TfrmBasePLU::MassUpdate1Click()
{
    const QList<kit::Bookmark> rows = grdData->selectedBookmarks();
    if (rows.isEmpty() || !tblToUse.isOpen())
        return;
    TfrmMassUpdate2 dialog(this, this);
    dialog.tblToUse.setDatabaseName(tblToUse.databaseName());
    dialog.tblToUse.setTableName(tblToUse.tableName());
    dialog.captionOf = [this](const QString& field) { return kit::fieldCaption(this, tblToUse, field); };
    // a value the field's box would refuse is refused in the dialog, which stays with the text
    // typed and the rows selected
    dialog.valueRefusal = [this, &dialog](const QString& text) {
        QString refusal;
        const QString field = dialog.fieldName();
        if (tblToUse.isOpen() && tblToUse.hasField(field))
            massUpdateValue(tblToUse, field, dialog.changeUnit(), text, &refusal, FieldNumberRule(this, tblToUse, field));
        return refusal;
    };
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return;
    const QString field = dialog.fieldName();
    if (field.isEmpty() || !tblToUse.hasField(field))
        return;
    // the screen stays on the PLU it stood on, not the last one updated
    const kit::Bookmark standing = tblToUse.bookmark();
    QString why;
    const bool updated = applyMassUpdate(rows, field, dialog.changeUnit(), dialog.value(), &why);
    tblToUse.returnTo(standing);
    if (!updated)
        platform::messageDlg(QStringLiteral("The selected PLUs were left as they were: ") + kit::namedAsShown(this, tblToUse, why),
                             platform::MessageKind::Error, platform::MessageButton::Ok);
}

bool TfrmBasePLU::applyMassUpdate(const QList<kit::Bookmark>& rows, const QString& field, int unit, const QString& text,
                                  QString* why)
{
    const FieldType type = tblToUse.fieldDef(field).type;
    const std::optional<platform::NumberRule> held = FieldNumberRule(this, tblToUse, field);
    const std::optional<QVariant> entered = massUpdateValue(tblToUse, field, unit, text, why, held);
    if (!entered)
        return false;
    // the register's own field: a value finer than it keeps is refused, never rounded by a send
    const FieldSpec* registerHeld = registerField(field);
    const std::unique_ptr<IProgress> progress = progressService().progress(
        QStringLiteral("PLU Mass Update"), QStringLiteral("Mass Updating PLUs"), int(rows.size()));
    // a row refused is told once, by the caller, after every row was put back
    const kit::DataTable::PostErrorHook told = std::exchange(tblToUse.onPostError, nullptr);
    const auto tellAgain = qScopeGuard([&] { tblToUse.onPostError = told; });
    return AllOrNothing([&] {
        int done = 0;
        for (const kit::Bookmark& row : rows) {
            if (!tblToUse.gotoBookmark(row))
                continue;
            tblToUse.edit();
            const bool added = unit != TfrmMassUpdate::UseEnteredValue;
            const QVariant value = added ? changedValue(type, unit, tblToUse.value(field).toDouble(), entered->toDouble())
                                         : *entered;
            if (const QString refused = added ? heldRefusal(value, held) : QString(); !refused.isEmpty())
                throw platform::TableError(platform::TableError::BadValue, refused, field);
            if (const QString finer = registerHeld ? FinerThanField(*registerHeld, value) : QString(); !finer.isEmpty())
                throw platform::TableError(platform::TableError::BadValue, finer, field);
            tblToUse.setValue(field, value);
            tblToUse.post();
            progress->setPosition(++done);
        }
    }, why);
}

bool TfrmBasePLU::AllOrNothing(const std::function<void()>& work, QString* why)
{
    return ::AllOrNothing(tblToUse, work, why);
}

// --- mass create ------------------------------------------------------------------------------

bool TfrmBasePLU::TakesTemplateColumn(const QString& column) const
{
    return column != QLatin1String("TemplateCode") && !column.startsWith(QLatin1String("Dt"));
}

void TfrmBasePLU::FillMassCreatedRow(qint64) {}

std::optional<TfrmBasePLU::TemplateRun> TfrmBasePLU::chooseTemplateRun(const QString& templateClass)
{
    const std::unique_ptr<tEcrPrg> templates = EcrPrgClasses().create(templateClass);
    QString name;
    if (templates) {
        if (CurrentEcrPrg)
            templates->SetMachine(CurrentEcrPrg->Machine());
        name = templates->GetTableName();
    }
    if (!templates
        || !CreateOrRestructureTable(PollingDataPath, templates->GetFieldDefs(), templates->GetIndexDefs(), name)) {
        platform::showMessage(QStringLiteral("Error Opening the PLU Template table"));
        return std::nullopt;
    }
    // Without a template the dialog's list would be empty and its OK would do nothing.
    if (noRows(PollingDataPath, name)) {
        const QString how = maintainListsScreenOf(*templates)
                                ? QStringLiteral("Make one on the \"%1\" screen of the Maintain page first.")
                                : QStringLiteral("Templates are made on the \"%1\" screen, which this version does not have yet.");
        platform::messageDlg(QStringLiteral("There is no PLU template to create PLUs from.\n") + how.arg(templates->GetPrgName()),
                             platform::MessageKind::Information, platform::MessageButton::Ok);
        return std::nullopt;
    }
    TPLUMassCreate dialog(this);
    dialog.tblToUse.setDatabaseName(PollingDataPath);
    dialog.tblToUse.setTableName(name);
    if (const std::optional<qint64> start = MassCreateStart())
        dialog.fixStartCode(*start);
    // the codes the PLU's own code box takes: whole, and what the register's file holds
    kit::NumberRule codes = kit::numberRule(0, 0);
    if (tblToUse.typedNumberRule)
        if (const std::optional<kit::NumberRule> held = tblToUse.typedNumberRule(kRulesPluCode))
            codes = platform::narrowed(*held, codes);
    dialog.setCodeRule(codes);
    if (platform::dialogService().execDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    dialog.tblToUse.close();

    // The chosen template's settings by column name, read through a table of its own.
    TemplateRun run;
    {
        platform::Table tmpl(PollingDataPath, name);
        tmpl.open();
        // by its code: a template table may key its rows by more than the code
        if (!tmpl.locate({QStringLiteral("TemplateCode")}, {dialog.templateCode()})) {
            platform::showMessage(QStringLiteral("Template ID not found"));
            return std::nullopt;
        }
        const std::vector<platform::FieldDef>& fields = tmpl.schema().fields;
        for (size_t i = 1; i < fields.size(); ++i)
            if (TakesTemplateColumn(fields[i].name) && tblToUse.hasField(fields[i].name))
                run.settings << qMakePair(fields[i].name, tmpl.value(fields[i].name));
    }
    run.start = dialog.startCode();
    run.count = dialog.count();
    return run;
}

void TfrmBasePLU::MassCreateFrom(const QString& templateClass)
{
    const std::optional<TemplateRun> run = chooseTemplateRun(templateClass);
    if (!run)
        return;
    const QList<QPair<QString, QVariant>>& settings = run->settings;
    const kit::Bookmark standing = tblToUse.bookmark();
    tblToUse.clearFilter();
    const qint64 start = run->start;
    const int count = run->count;
    QString skipped;
    bool created = false;
    QString why;
    {
        // the progress window closes before anything is said: it would hide the message
        const std::unique_ptr<IProgress> progress = progressService().progress(
            QStringLiteral("PLU Mass Create"), QStringLiteral("Mass Creating PLUs"), count);
        // a PLU refused is told once, after the run is undone, not by the screen as well
        const kit::DataTable::PostErrorHook told = std::exchange(tblToUse.onPostError, nullptr);
        const auto tellAgain = qScopeGuard([&] { tblToUse.onPostError = told; });
        created = AllOrNothing([&] {
            for (qint64 code = start; code < start + count; ++code) {
                if (tblToUse.locate({kRulesPluCode}, {double(code)})) {
                    skipped += QLatin1Char(' ') + QString::number(code) + QLatin1Char(',');
                } else {
                    m_massCreating = true;
                    const auto made = qScopeGuard([this] { m_massCreating = false; });
                    tblToUse.append();
                    tblToUse.setValue(kRulesPluCode, double(code));
                    for (const auto& [field, value] : settings)
                        tblToUse.setValue(field, value);
                    FillMassCreatedRow(code);
                    tblToUse.post();
                }
                progress->setPosition(int(code - start + 1));
            }
        }, &why);
    }
    tblToUse.returnTo(standing);
    if (!created) {
        // the template's values named as the PLU screen's boxes show them
        platform::showMessage(QStringLiteral("No PLU was created: ") + kit::namedAsShown(this, tblToUse, why));
        return;
    }
    if (!skipped.isEmpty())
        platform::showMessage(QStringLiteral("Item(s)") + skipped + QStringLiteral(" already exists, and were skipped."));
}

void TfrmBasePLU::UpdateFromTemplate(const QString& templateClass, const std::function<void(qint64 code)>& fill)
{
    const std::optional<TemplateRun> run = chooseTemplateRun(templateClass);
    if (!run)
        return;
    const kit::Bookmark standing = tblToUse.bookmark();
    tblToUse.clearFilter();
    bool updated = false;
    QString why;
    {
        const std::unique_ptr<IProgress> progress = progressService().progress(
            QStringLiteral("PLU Template Update"), QStringLiteral("Mass Updating PLUs"), run->count);
        const kit::DataTable::PostErrorHook told = std::exchange(tblToUse.onPostError, nullptr);
        const auto tellAgain = qScopeGuard([&] { tblToUse.onPostError = told; });
        updated = AllOrNothing([&] {
            for (qint64 code = run->start; code < run->start + run->count; ++code) {
                if (tblToUse.locate({kRulesPluCode}, {double(code)})) {
                    tblToUse.edit();
                    for (const auto& [field, value] : run->settings)
                        tblToUse.setValue(field, value);
                    if (fill)
                        fill(code);
                    tblToUse.post();
                }
                progress->setPosition(int(code - run->start + 1));
            }
        }, &why);
    }
    tblToUse.returnTo(standing);
    if (!updated)
        platform::showMessage(QStringLiteral("No PLU was updated: ") + kit::namedAsShown(this, tblToUse, why));
}
