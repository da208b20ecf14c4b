/*
 * Carries the register's key table into the keyboard designer and back, for both models. Showing
 * the screen opens the table and takes the positions it lacks from the default keyboard; the
 * button then reads the table into a list of cells, adds the two windows, runs the designer,
 * removes the windows and writes the list back. CurrentEcrPrg supplies the number of keys, the
 * fields and the row check, so it must hold a keyboard file of this family before the screen is
 * shown.
 */
#include "registers/sharp600/screens/tfrmkeyboard.h"

#include "engine/ecrprg.h"
#include "engine/shippedfiles.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "registers/sharp600/programming/keyboard.h"
#include "registers/sharp600/programming/keyfunctions.h"
#include "shell/keyboard/keyboardtable.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/maint/programtable.h"
#include "engine/tabletext.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designer's layout of each model: both papers have the same cells (84 on a Sharp 600,
// 144 on a Sharp 700), in two areas on letter sheets and one on a ledger or legal sheet;
// receipt and journal windows take the bottom cells of the first two columns.
struct ModelLayout {
    int letterCols1, letterCols2, ledgerCols, rows;
    double keyWidth, keyHeight, gapX, gapY, margin;
    bool metric;
    int receiptPlace, journalPlace;
};
// Cells count from 0 down each column: with 6 rows the first two columns end at 5 and 11, with 9
// rows at 8 and 17. The two letter widths must add up to the ledger width (7 + 7 = 14, 10 + 6 =
// 16), or the papers would hold different numbers of keys.
constexpr ModelLayout kSharp600{7, 7, 14, 6, 0.5, 0.5, 0.25, 0.25, 0.25, false, 5, 11};
constexpr ModelLayout kSharp700{10, 6, 16, 9, 1.7, 1.4, 0.07, 0.09, 0.13, true, 8, 17};

constexpr quint32 kWindowColour = 0x008080;

// The designer names of the register's functions, the direct keys 1 to 142 and "INHIBIT".
std::vector<TFunctionKey> functionList()
{
    // The designer refers to a function by its index here, so the order matters: direct key k
    // stands at kKeyFunctionCount + k - 1 and "INHIBIT" comes last.
    std::vector<TFunctionKey> list;
    const auto add = [&list](const QString& title, int code) {
        TFunctionKey f;
        f.Title = title;
        f.KeyNumber = code;
        list.push_back(std::move(f));
    };
    for (const sharp600::KeyFunction& f : sharp600::KeyFunctions())
        add(f.designerName, f.designerCode);
    for (int k = 1; k <= sharp600::kDirectKeyCount; ++k)
        add((k < 10 ? QStringLiteral("Direct Key  ") : QStringLiteral("Direct Key ")) + QString::number(k), k);
    add(QStringLiteral("INHIBIT"), sharp600::kInhibitedKey);
    return list;
}

tEcrPrgSharp600Keyboard& keyboardFile()
{
    // The cast gives null for no file as well as for one of another kind, so both end in the
    // exception. The reference returned stays valid while CurrentEcrPrg holds the file.
    auto* keys = dynamic_cast<tEcrPrgSharp600Keyboard*>(CurrentEcrPrg.get());
    if (!keys)
        throw std::logic_error("the keyboard screen opened without a keyboard file");
    return *keys;
}

} // namespace

TfrmEcrPrgSharp600Keyboard::TfrmEcrPrgSharp600Keyboard(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    lblRecordCount->hide();
    auto* body = new QWidget(pnlBase);
    auto* column = new QVBoxLayout(body);
    auto* paper = new PaperSizeBox(body);
    rgpPaperSize = paper;
    paperSizes = paper->buttons();
    btnKeyboard = new QPushButton(QStringLiteral("&View Keyboard"), body);
    connect(btnKeyboard, &QPushButton::clicked, this, [this] { btnKeyboardClick(); });
    column->addWidget(rgpPaperSize);
    column->addWidget(btnKeyboard, 0, Qt::AlignLeft);
    column->addStretch();
    // A widget can have one layout; Qt refuses a second, so an existing one on the base panel is
    // extended.
    if (auto* layout = pnlBase->layout())
        layout->addWidget(body);
    else
        (new QVBoxLayout(pnlBase))->addWidget(body);
}

int TfrmEcrPrgSharp600Keyboard::paperSize() const
{
    return paperSizes->checkedId();
}

void TfrmEcrPrgSharp600Keyboard::setPaperSize(int item)
{
    paperSizes->button(item)->setChecked(true);
}

KeyboardMeasures TfrmEcrPrgSharp600Keyboard::measures() const
{
    const ModelLayout& l = isSharp700() ? kSharp700 : kSharp600;
    KeyboardMeasures m;
    m.twoSections = paperSize() == 0;
    m.cols1 = m.twoSections ? l.letterCols1 : l.ledgerCols;
    m.rows1 = l.rows;
    m.cols2 = m.twoSections ? l.letterCols2 : 0;
    m.rows2 = m.twoSections ? l.rows : 0;
    m.keyWidth = l.keyWidth;
    m.keyHeight = l.keyHeight;
    m.gapX = l.gapX;
    m.gapY = l.gapY;
    m.margin = l.margin;
    m.metric = l.metric;
    return m;
}

void TfrmEcrPrgSharp600Keyboard::FormShow()
{
    // The table has to be named before the base class shows the screen, and open before
    // importDefaults() searches it.
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    tblToUse.open();
    importDefaults();
}

void TfrmEcrPrgSharp600Keyboard::importDefaults()
{
    tEcrPrgSharp600Keyboard& keys = keyboardFile();
    platform::Table& table = tblToUse.table();
    bool complete = true;
    for (int key = 1; key <= keys.KeyCount() && complete; ++key)
        complete = table.findKey({key});
    if (complete) {
        // The search above moved the table's current row.
        tblToUse.first();
        return;
    }
    tabletext::ImportOptions options;
    options.format = {QLatin1Char(','), false, false};
    for (const platform::FieldDef& f : keys.GetFieldDefs())
        options.columns << f.name;
    options.mode = tabletext::ImportMode::AppendSkip;   // the positions the table has stay
    options.checkRow = [&keys](const platform::Table& row) {
        // An empty answer from CheckTableRow means that the row is accepted.
        if (const QString fault = keys.CheckTableRow(row); !fault.isEmpty())
            throw platform::TableError(platform::TableError::BadValue, fault);
    };
    try {
        tabletext::importTable(table.folder(), table.name(),
                               shippedTemplate(keys.DefaultKeyboardFile()), options);
    } catch (const tabletext::TransferError&) {
        platform::showMessage(keys.DefaultKeyboardError());
    }
    // The import is given a folder and a name, not this data set, so the new rows are fetched
    // here.
    tblToUse.refresh();
    tblToUse.first();
}

void TfrmEcrPrgSharp600Keyboard::btnKeyboardClick()
{
    const ModelLayout& model = isSharp700() ? kSharp700 : kSharp600;
    tEcrPrgSharp600Keyboard& keys = keyboardFile();
    // The index of "INHIBIT" in functionList(), counted from 0: it equals the number of entries
    // before it.
    const int inhibit = sharp600::kKeyFunctionCount + sharp600::kDirectKeyCount;
    KeyboardTableLists lists(functionList(), inhibit);
    try {
        // A pending edit is stored first, since the list is read from the table; an exception here
        // is shown below and the designer stays shut.
        if (tblToUse.state() != kit::DataTable::State::Browse)
            tblToUse.post();
        lists.readTable(tblToUse.table(), keys.KeyCount());
        lists.insertFixedCell(model.receiptPlace, QStringLiteral("Receipt"), kWindowColour);
        lists.insertFixedCell(model.journalPlace, QStringLiteral("Journal"), kWindowColour);
        if (!lists.design(measures()))
            return;
        lists.removeCell(model.receiptPlace);
        // Taking out the receipt moved the later cells up by one: on a Sharp 600 the journal went
        // from 11 to 10.
        lists.removeCell(model.journalPlace - 1);
        lists.writeTable(tblToUse.table());
    } catch (const platform::TableError& e) {
        platform::showMessage(e.message());
    } catch (const std::exception& e) {
        platform::showMessage(QString::fromUtf8(e.what()));
    }
    tblToUse.refresh();
}
