/*
 * Hands the keyboard table to the layout designer and takes the result back. Showing the screen
 * opens the table and tops up a short one from the defaults; the button then builds the function
 * list and the layout for model, ROM and paper, and KeyboardTableLists reads the rows, runs the
 * designer and writes them back. The column sizes give both the number of positions and their
 * order, so they have to agree with the grid measures beside them.
 */
#include "registers/sharp410/screens/tfrmkeyboard.h"

#include "engine/ecrprg.h"
#include "engine/tabletext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sharp410/programming/keyboard.h"
#include "shell/keyboard/keyboardtable.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/maint/programtable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

int SharpKeyboardLayout::positions() const
{
    int n = 0;
    for (int c : columns)
        n += c;
    return n;
}

QList<int> SharpKeyboardLayout::designerOrder() const
{
    QList<int> order;
    int first = 0;
    for (int size : columns) {
        // On the 410 the first column gives 4, 3, 2, 1, 0; the second starts at first = 5 and
        // gives 9 down to 5.
        for (int k = first + size - 1; k >= first; --k)
            order << k;
        first += size;
    }
    return order;
}

SharpKeyboardLayout SharpKeyboardLayoutOf(bool sharp420, int paper)
{
    SharpKeyboardLayout l;
    if (!sharp420) {
        l.cols1 = 2, l.rows1 = 5, l.cols2 = 12, l.rows2 = 6;
        l.keyWidth = l.keyHeight = 0.5;
        l.gapX = l.gapY = l.margin = 0.25;
        // Count first, then value: 2 columns of 5 and 12 of 6 make 82 positions.
        l.columns = QList<int>(2, 5) + QList<int>(12, 6);
        return l;
    }
    // Both papers hold the same 17 columns of 7, or 119 positions: 12 + 5 in two parts, or 17 in
    // one.
    l.twoParts = paper == 0;
    l.cols1 = l.twoParts ? 12 : 17, l.rows1 = 7;
    l.cols2 = l.twoParts ? 5 : 0, l.rows2 = l.twoParts ? 7 : 0;
    l.keyWidth = 1.541, l.keyHeight = 1.35;
    l.gapX = 0.1415, l.gapY = 0.15, l.margin = 0.7;
    l.metric = true;
    l.columns = QList<int>(17, 7);
    return l;
}

KeyboardMeasures SharpKeyboardLayout::measures() const
{
    KeyboardMeasures m;
    m.twoSections = twoParts;
    m.cols1 = cols1, m.rows1 = rows1, m.cols2 = cols2, m.rows2 = rows2;
    m.keyWidth = keyWidth, m.keyHeight = keyHeight;
    m.gapX = gapX, m.gapY = gapY, m.margin = margin;
    m.metric = metric;
    return m;
}

TfrmEcrPrgSharp410Keyboard::TfrmEcrPrgSharp410Keyboard(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    auto* area = new QWidget(pnlBase);
    auto* layout = new QHBoxLayout(area);
    auto* paper = new PaperSizeBox(area);
    rgpPaperSize = paper;
    paperButtons = paper->buttons();
    btnKeyboard = new QPushButton(QStringLiteral("&View Keyboard"), area);
    btnKeyboard->setObjectName(QStringLiteral("btnKeyboard"));
    layout->addWidget(rgpPaperSize);
    layout->addWidget(btnKeyboard);
    layout->addStretch();
    pnlBase->layout()->addWidget(area);
    static_cast<QVBoxLayout*>(pnlBase->layout())->addStretch();
    connect(btnKeyboard, &QPushButton::clicked, this, [this] { btnKeyboardClick(); });
}

void TfrmEcrPrgSharp410Keyboard::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    tblToUse.open();
    if (tblToUse.recordCount() >= tEcrPrgSharp410Keyboard::kKeys)
        return;
    try {
        CurrentEcrPrg->InsertDefaults(tblToUse.table());
        tblToUse.refresh();
    } catch (const tabletext::TransferError& e) {
        platform::showMessage(e.message());
    }
}

void TfrmEcrPrgSharp410Keyboard::btnKeyboardClick()
{
    // An open edit is posted first, so that the designer gets it.
    if (tblToUse.state() != platform::Table::State::Browse)
        tblToUse.post();
    // The ROM is told from the program's class name, so "2A" has to stay in it.
    const bool secondRom = CurrentEcrPrg->ClassName().contains(QLatin1String("2A"));
    const QList<SharpKeyFunction> functions = SharpKeyboardFunctions(IsSharp420(), secondRom);
    const SharpKeyboardLayout layout = SharpKeyboardLayoutOf(IsSharp420(), paperButtons->checkedId());
    std::vector<TFunctionKey> functionKeys;
    for (const SharpKeyFunction& f : functions)
        functionKeys.push_back(TFunctionKey{f.title, f.code, 0, {}});
    // INHIBIT is the last function, hence size - 1; a code not in the list is shown as that key.
    KeyboardTableLists lists(std::move(functionKeys), int(functions.size()) - 1,
                             {QStringLiteral("KeyCode"), KeyboardTableShape::UnknownCode::AsInhibit,
                              layout.designerOrder(), 0, {}, {}});
    lists.readTable(tblToUse.table(), layout.positions());
    // A designer left without accepting changes nothing in the table.
    if (!lists.design(layout.measures()))
        return;
    lists.writeTable(tblToUse.table());
    tblToUse.refresh();
}
