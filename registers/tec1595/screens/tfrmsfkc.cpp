/*
 * Edits a table of key positions through a graphical keyboard designer, and the key sequences of
 * ten function keys through a grid with drop-down lists. The keyboard class tops up a short table
 * when shown, hands the rows to the designer and writes its answer back, or swaps in a shipped
 * layout. The function-key class reads the legends saved in that keyboard table and turns them
 * into choices made of a text, a tab and a position number. A legend changed on the first screen
 * therefore reaches the second at its next show.
 */
#include "registers/tec1595/screens/tfrmsfkc.h"

#include "engine/ecrprg.h"
#include "engine/shippeddefaults.h"
#include "engine/tabletext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/tec1595/programming/sfkc.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbgrid.h"
#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/keyboardtable.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/maint/programtable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace sfkcscreen {

// Codes 1 to 60 are departments, so the search for named codes starts at 61.
constexpr int kDepartmentKeys = 60;
constexpr int kLastNamedCode = 204;   // 205 is never offered
// The highest position a function-key step is offered by legend; it equals the flat keyboard's key
// count.
constexpr int kFunctionKeyPositions = 120;

// The numeric pad: the positions of 7 4 1 0 8 5 2 9 6 3 on each keyboard.
constexpr std::array<int, 10> kRaisedPad = {21, 22, 23, 24, 27, 28, 29, 33, 34, 35};
// Positions run down each column, so with 8 rows column 12 holds 89 to 96 and its lower four keys,
// 93 to 96, are 7 4 1 0. With the raised keyboard's 6 rows the same four keys are 21 to 24 in
// column 4.
constexpr std::array<int, 10> kFlatPad = {93, 94, 95, 96, 101, 102, 103, 109, 110, 111};
// Paired by index with both pad arrays: entry i is the digit of the i-th position in each, so the
// three must keep one order.
constexpr std::array<const char*, 10> kPadDigits = {"7", "4", "1", "0", "8", "5", "2", "9", "6", "3"};

using Kind = maint::OptionKind;
using tec1595screens::Column;
using tec1595screens::GridScreen;

// "None" is only the starting choice; showChoices replaces the items of every step list. Key 6 is
// written out below because it alone carries an extra true at the end.
#define STEP_LIST(n) {"", "", Kind::List, "Key " #n, "Key" #n, "None\t0"}
constexpr maint::OptionControl kFunctionKeyControls[] = {
    {"", "", Kind::Edit, "Function Key", "KeyNumber", "", false, true},
    STEP_LIST(1), STEP_LIST(2), STEP_LIST(3), STEP_LIST(4), STEP_LIST(5),
    {"", "", Kind::List, "Key 6", "Key6", "None\t0", true}, STEP_LIST(7), STEP_LIST(8), STEP_LIST(9), STEP_LIST(10),
};
#undef STEP_LIST

// Every new row is refused; the ten keys come in past the guard.
const GridScreen kFunctionKeys{.screen = "TfrmEcrPrgTEC1595FunctionKeys", .base = tec1595screens::Base::GridDetail,
                               .fillBelow = 10, .guard = tec1595screens::Guard::Refuse, .limit = 0,
                               .fixedRows = true, .firstRow = true, .detail = kFunctionKeyControls};

// Gives the same names as the field entries of kFunctionKeyControls, Key1 to Key10, so steps count
// from 1.
QString stepColumn(int step)
{
    return QStringLiteral("Key%1").arg(step);
}

}  // namespace sfkcscreen

// --- the keyboard -------------------------------------------------------------------------------

TfrmEcrPrgTec1595SFKC::TfrmEcrPrgTec1595SFKC(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("SFKC Table"));
    lblRecordCount->hide();
    auto* area = new QWidget(pnlBase);
    auto* column = new QVBoxLayout(area);
    rgpPaperSize = new PaperSizeBox(area);
    grpKeyboardType = new QGroupBox(QStringLiteral("Keyboard Type"), area);
    grpKeyboardType->setObjectName(QStringLiteral("grpKeyboardType"));
    auto* buttons = new QHBoxLayout(grpKeyboardType);
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), grpKeyboardType);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    btnFlat = button("btnFlat", "Flat");
    btnRaised = button("btnRaised", "Raised");
    btnFlatDefault = button("btnFlatDefault", "Flat: Load Default");
    btnRaisedDefault = button("btnRaisedDefault", "Raised: Load Default");
    buttons->addStretch();
    column->addWidget(rgpPaperSize, 0, Qt::AlignLeft);
    column->addWidget(grpKeyboardType, 0, Qt::AlignLeft);
    column->addStretch();
    pnlBase->layout()->addWidget(area);
    connect(btnFlat, &QPushButton::clicked, this, [this] { btnRaisedClick(false); });
    connect(btnRaised, &QPushButton::clicked, this, [this] { btnRaisedClick(true); });
    connect(btnFlatDefault, &QPushButton::clicked, this, [this] { btnFlatDefaultClick(); });
    connect(btnRaisedDefault, &QPushButton::clicked, this, [this] { btnRaisedDefaultClick(); });
}

// The order matters: the blank function comes first and the numeric pad last. Codes that KeyName
// calls "vacant" are left out, so a code's index in the list is not its number.
std::vector<TFunctionKey> TfrmEcrPrgTec1595SFKC::KeyFunctions()
{
    std::vector<TFunctionKey> list;
    const auto add = [&list](const QString& title, int code) { list.push_back(TFunctionKey{title, code, 0, {}}); };
    add(QString(), 0);
    for (int dept = 1; dept <= sfkcscreen::kDepartmentKeys; ++dept)
        add(QStringLiteral("Dept %1").arg(dept), dept);
    for (int code = sfkcscreen::kDepartmentKeys + 1; code <= sfkcscreen::kLastNamedCode; ++code)
        if (const QString name = tEcrPrgTEC1595SFKC::KeyName(code); name != QLatin1String("vacant"))
            add(name, code);
    // Must stay the last entry, because btnRaisedClick takes the final index as the numeric pad's.
    add(QStringLiteral("NumPad"), tEcrPrgTEC1595SFKC::kNumPad);
    return list;
}

// Both layouts have 15 columns in all, 8 + 7 on paper 0 or one block on any other value. Times 6
// or 8 rows that makes 90 or 120 keys, which has to agree with KeyCount.
KeyboardMeasures TfrmEcrPrgTec1595SFKC::Measures(bool raised, int paper)
{
    KeyboardMeasures m;
    const int rows = raised ? 6 : 8;
    m.twoSections = paper == 0;
    m.cols1 = m.twoSections ? 8 : 15;
    m.rows1 = rows;
    m.cols2 = m.twoSections ? 7 : 0;
    m.rows2 = m.twoSections ? rows : 0;
    if (raised) {
        m.keyWidth = m.keyHeight = 0.45;
        m.gapX = m.gapY = m.margin = 0.2;
    } else {
        m.keyWidth = 0.640625;
        m.keyHeight = 0.46875;
        m.gapX = 0.0938;
        m.gapY = 0.06275;
        m.margin = 0.25;
    }
    m.metric = false;
    return m;
}

// The index found in the pad array picks the digit: raised position 24 is at index 3 and gives
// "0", while flat position 24 is not in its array and gives an empty string.
QString TfrmEcrPrgTec1595SFKC::PadDigit(bool raised, int position)
{
    const std::array<int, 10>& pad = raised ? sfkcscreen::kRaisedPad : sfkcscreen::kFlatPad;
    for (size_t i = 0; i < pad.size(); ++i)
        if (pad[i] == position)
            return QLatin1String(sfkcscreen::kPadDigits[i]);
    return {};
}

void TfrmEcrPrgTec1595SFKC::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    // A table that already has all its positions is left alone, so defaults are inserted only
    // where rows are missing.
    if (tblToUse.recordCount() >= tEcrPrgTEC1595SFKC::kPositions)
        return;
    try {
        CurrentEcrPrg->InsertDefaults(tblToUse.table());
    } catch (const tabletext::TransferError& e) {
        platform::showMessage(e.message());
    }
    // Also reached after a failed insert, so the screen shows what the table really holds.
    tblToUse.refresh();
}

// Runs a whole design round: read the rows, put the digits on the pad, let the user design, write
// back. Raised handles positions 1 to 90 only, so rows 91 to 120 are neither read nor written.
void TfrmEcrPrgTec1595SFKC::btnRaisedClick(bool raised)
{
    kit::runGuarded([&] {
        // The lists are read from the underlying table, so a pending edit has to be posted first
        // or the designer would not get it.
        if (tblToUse.state() != kit::DataTable::State::Browse)
            tblToUse.post();
        std::vector<TFunctionKey> functions = KeyFunctions();
        // Taken before the list is moved away on the next line, after which its size can no longer
        // be relied on.
        const int numPad = int(functions.size()) - 1;
        KeyboardTableLists lists(std::move(functions), numPad,
                                 {QStringLiteral("KeyCode"), KeyboardTableShape::UnknownCode::AsInhibit, {}, 0, {},
                                  {}});
        const int keys = KeyCount(raised);
        lists.readTable(tblToUse.table(), keys);
        // Done after readTable so that the digits replace the titles just read for the pad's
        // positions; other keys keep theirs.
        for (int position = 1; position <= keys; ++position)
            if (const QString digit = PadDigit(raised, position); !digit.isEmpty())
                lists.setTitle(position, digit);
        // When the designer returns false, nothing is written and the table stays as it was.
        if (!lists.design(Measures(raised, rgpPaperSize->paper())))
            return;
        try {
            lists.writeTable(tblToUse.table());
        } catch (...) {
            // Brings the screen back in step with the table before the error goes on to
            // runGuarded.
            tblToUse.refresh();
            throw;
        }
        tblToUse.refresh();
    });
}

void TfrmEcrPrgTec1595SFKC::loadDefault(bool raised)
{
    if (platform::messageDlg(QStringLiteral("This procedure will clear the currently saved keyboard.  Continue?"),
                             platform::MessageKind::Confirmation,
                             platform::MessageButton::Yes | platform::MessageButton::No)
        != platform::MessageButton::Yes)
        return;
    // A pending edit is dropped here, not posted as in btnRaisedClick, since the rows are about to
    // be replaced.
    if (tblToUse.state() != kit::DataTable::State::Browse)
        tblToUse.cancel();
    try {
        ReplaceWithShippedDefaults(*CurrentEcrPrg, tblToUse.table(), tEcrPrgTEC1595SFKC::DefaultKeyboardFile(raised),
                                   tEcrPrgTEC1595SFKC::DefaultKeyboardError());
    } catch (const tabletext::TransferError& e) {
        tblToUse.refresh();
        platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
        return;
    }
    tblToUse.refresh();
    platform::showMessage(raised ? QStringLiteral("Default Raised Keyboard Imported.")
                                 : QStringLiteral("Default Flat Keyboard Imported."));
}

// --- the function keys --------------------------------------------------------------------------

TfrmEcrPrgTEC1595FunctionKeys::TfrmEcrPrgTEC1595FunctionKeys(QWidget* Owner, QWidget* HostPanel)
    : TfrmEcrPrgTEC1595Grid(Owner, HostPanel, sfkcscreen::kFunctionKeys)
{
    // Starts at 1 because control 0 is the key number's edit box. cboKeys[0] is thus "Key 1", and
    // every entry after the first in kFunctionKeyControls must be a list, as the cast's result is
    // used directly.
    for (int i = 1; i < detailControls.size(); ++i) {
        auto* list = qobject_cast<kit::DbComboBox*>(detailControls[i]);
        list->setObjectName(QStringLiteral("cboKey%1").arg(i));
        // wide enough for the longest legend the keyboard keeps
        list->setMinimumContentsLength(16);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboKeys << list;
    }
}

QStringList TfrmEcrPrgTEC1595FunctionKeys::KeyChoices()
{
    QStringList choices{QStringLiteral("None\t0")};
    const ProgramLookup keyboard =
        ReadProgramLookup(QStringLiteral("tEcrPrgTEC1595SFKC"), QStringLiteral("KeyNumber"), QStringLiteral("Title"));
    for (const QString& item : keyboard.items) {
        // Split at the last tab, so a legend containing a tab stays whole: "Dept 5", tab, "17"
        // gives title "Dept 5" and position 17. A number that cannot be read becomes 0 and fails
        // the range test below.
        const qsizetype tab = item.lastIndexOf(QLatin1Char('\t'));
        const QString title = item.left(tab);
        const int position = item.mid(tab + 1).toInt();
        // a legend cleared in the designer is kept as the character 1: no legend
        if (position >= 1 && position <= sfkcscreen::kFunctionKeyPositions && !title.isEmpty() && title != QString(QChar(1)))
            choices << item;
    }
    return choices;
}

void TfrmEcrPrgTEC1595FunctionKeys::FormShow()
{
    QStringList choices;
    try {
        choices = KeyChoices();
    } catch (const std::exception&) {
        // The screen still opens if the keyboard cannot be read; stored steps then appear by
        // position number through showChoices.
        platform::showMessage(QStringLiteral("Error Opening the SFKC table"));
        choices = QStringList{QStringLiteral("None\t0")};
    }
    TfrmEcrPrgTEC1595Grid::FormShow();
    showChoices(choices);
}

// A step holding a position the keyboard gives no legend is offered as that position, so the
// list shows what is stored.
void TfrmEcrPrgTEC1595FunctionKeys::showChoices(const QStringList& keyboard)
{
    QStringList choices = keyboard;
    // Starts with the numbers already on offer, including 0 from "None", so an empty step adds no
    // entry and a position used in several steps is added once.
    QSet<int> offered;
    for (const QString& item : keyboard)
        offered.insert(item.mid(item.lastIndexOf(QLatin1Char('\t')) + 1).toInt());
    // A separate table object walks the rows, so the search does not move the screen's own current
    // row.
    platform::Table table(tblToUse.databaseName(), tblToUse.tableName());
    table.open();
    for (bool more = table.first(); more; more = table.next())
        for (int step = 1; step <= 10; ++step) {
            const QVariant value = table.value(sfkcscreen::stepColumn(step));
            if (!value.isNull() && !offered.contains(value.toInt())) {
                offered.insert(value.toInt());
                // Both %1 marks take the same number: a stored 45 without a legend becomes
                // "Position 45", tab, "45".
                choices << QStringLiteral("Position %1\t%1").arg(value.toInt());
            }
        }
    // Set only once all rows are searched, since the lists and the grid columns below must both
    // know every stored position.
    for (kit::DbComboBox* list : cboKeys)
        list->setItems(choices);
    QList<kit::GridColumn> columns{kit::GridColumn::text(QStringLiteral("KeyNumber"), QString(), 10, true)};
    for (int step = 1; step <= 10; ++step) {
        kit::GridColumn c = kit::GridColumn::text(sfkcscreen::stepColumn(step), sfkcscreen::stepColumn(step), 20);
        // Mapped with the same choices, so the grid shows the legend where the table stores a
        // position number.
        c.kind = kit::GridColumn::Kind::Mapped;
        c.items = choices;
        columns << c;
    }
    grdData->setColumns(columns);
    fitDetailPanel();
}
