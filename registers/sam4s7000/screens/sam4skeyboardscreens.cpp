/*
 * Moves one keyboard level at a time between the program table and the layout designer. FormShow
 * opens the table and adds default keys when rows are lacking; a level button then posts any
 * pending edit, describes that level's part of the table in a shape, reads it into lists and runs
 * the designer on them. The lists are written back only when the designer is accepted. The 7040
 * class uses the same path and overrides only the measures, the cell count, the journal feed
 * position and the key names.
 */
#include "registers/sam4s7000/screens/sam4skeyboardscreens.h"

#include "engine/ecrprg.h"
#include "engine/tabletext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/keyboard.h"
#include "shell/keyboard/buttonprops.h"
#include "shell/keyboard/keyboardtable.h"
#include "shell/keyboard/papersizebox.h"
#include "shell/maint/programtable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sam4skeyboardscreens {

// Centimetres: the key cells, the gaps between keys and the margin.
KeyboardMeasures measuresOf(bool oneSheet, int cols1, int cols2, int rows, double key, double keyHeight, double gapX,
                            double gapY, double margin)
{
    KeyboardMeasures m;
    m.twoSections = !oneSheet;
    // One sheet joins both halves into a single section, two sheets keep them apart, and the
    // number of cells is the same either way: the 7000 has 16 x 10 or twice 8 x 10, both 160.
    m.cols1 = oneSheet ? cols1 + cols2 : cols1;
    m.rows1 = rows;
    m.cols2 = oneSheet ? 0 : cols2;
    m.rows2 = oneSheet ? 0 : rows;
    m.keyWidth = key;
    m.keyHeight = keyHeight;
    m.gapX = gapX;
    m.gapY = gapY;
    m.margin = margin;
    m.metric = true;
    return m;
}

}  // namespace sam4skeyboardscreens

TfrmEcrPrgSam4s7000Keyboard::TfrmEcrPrgSam4s7000Keyboard(QWidget* Owner, QWidget* HostPanel)
    : TfrmBaseMaint(Owner, HostPanel)
{
    setWindowTitle(QStringLiteral("Keyboard"));
    lblRecordCount->hide();
    auto* area = new QWidget(pnlBase);
    auto* column = new QVBoxLayout(area);
    lblNLUMessage = new QLabel(QStringLiteral("Note:  If you make any changes to the keyboard, you must send the NLU "
                                              "program when sending the keyboard layout."),
                               area);
    lblNLUMessage->setObjectName(QStringLiteral("lblNLUMessage"));
    rgpPaperSize = new PaperSizeBox(area);
    grpLevel = new QGroupBox(QStringLiteral(" Select Keyboard Level "), area);
    grpLevel->setObjectName(QStringLiteral("grpLevel"));
    auto* buttons = new QHBoxLayout(grpLevel);
    for (int level = 1; level <= tEcrPrgSam4s7000Keyboard::kLevels; ++level) {
        auto* button = new QPushButton(QStringLiteral("Level %1").arg(level), grpLevel);
        // btnLevel1Click finds the level from this object name, so the pattern here and the one
        // compared there must stay the same.
        button->setObjectName(QStringLiteral("btnLevel%1").arg(level));
        buttons->addWidget(button);
        btnLevels << button;
        connect(button, &QPushButton::clicked, this, [this, button] { btnLevel1Click(button); });
    }
    buttons->addStretch();
    column->addWidget(lblNLUMessage, 0, Qt::AlignLeft);
    column->addWidget(rgpPaperSize, 0, Qt::AlignLeft);
    column->addWidget(grpLevel, 0, Qt::AlignLeft);
    column->addStretch();
    pnlBase->layout()->addWidget(area);
}

std::vector<TFunctionKey> TfrmEcrPrgSam4s7000Keyboard::KeyFunctions() const
{
    std::vector<TFunctionKey> list;
    // The order of this list matters, because the designer refers to a function by its index: code
    // n sits at n - 1, so CASH, code 18, is index 17. After the 253 names, NLU is index 253, WLU
    // 254 and the entry without a function 255.
    for (int code = 1; code <= 253; ++code)
        list.push_back(TFunctionKey{KeyName(code), code, 0, {}});
    list.push_back(TFunctionKey{QStringLiteral("NLU"), tEcrPrgSam4s7000Keyboard::kNlu, 0, {}});
    list.push_back(TFunctionKey{QStringLiteral("WLU"), tEcrPrgSam4s7000Keyboard::kWlu, 0, {}});
    list.push_back(TFunctionKey{QString(), 0, 0, {}});
    return list;
}

QString TfrmEcrPrgSam4s7000Keyboard::KeyName(int code) const
{
    // the 7000's own list calls function 243 so
    return code == 243 ? QStringLiteral("WLU LookUp") : tEcrPrgSam4s7000Keyboard::KeyFunctionName(code);
}

QString TfrmEcrPrgSam4s7040Keyboard::KeyName(int code) const
{
    return tEcrPrgSam4s7000Keyboard::KeyFunctionName(code);
}

KeyboardMeasures TfrmEcrPrgSam4s7000Keyboard::Measures(int paper) const
{
    return sam4skeyboardscreens::measuresOf(paper == 1, 8, 8, 10, 1.71, 1.4, 0.08, 0.09, 0.7);
}

KeyboardMeasures TfrmEcrPrgSam4s7040Keyboard::Measures(int paper) const
{
    // 8 + 7 columns of 6 rows make 90 cells, which has to agree with KeyCells(), as that is the
    // number of positions read from the table.
    return sam4skeyboardscreens::measuresOf(paper == 1, 8, 7, 6, 1.3, 1.3, 0.3, 0.3, 0.3);
}

void TfrmEcrPrgSam4s7000Keyboard::FormShow()
{
    PointAtProgramTable(tblToUse);
    TfrmBaseMaint::FormShow();
    if (!tblToUse.isOpen())
        tblToUse.open();
    // A full table is left alone, so a keyboard saved from the register gets no defaults on top.
    if (tblToUse.recordCount() >= kFullTable)
        return;
    try {
        CurrentEcrPrg->InsertDefaults(tblToUse.table());
    } catch (const tabletext::TransferError& e) {
        platform::messageDlg(e.message(), platform::MessageKind::Error, platform::MessageButton::Ok);
    }
    // The defaults go into the underlying table and not through tblToUse, so the view is refreshed
    // to show them. This runs after a failed load as well, and the screen opens with whatever rows
    // there are.
    tblToUse.refresh();
}

void TfrmEcrPrgSam4s7000Keyboard::btnLevel1Click(QObject* sender)
{
    const QString name = sender ? sender->objectName() : QString();
    int level = 0;
    // A null sender or a name such as "btnLevel6" matches no level and leaves 0.
    for (int l = 1; l <= tEcrPrgSam4s7000Keyboard::kLevels; ++l)
        if (name == QStringLiteral("btnLevel%1").arg(l))
            level = l;
    if (level == 0)
        return;   // no level, no row
    // An exception raised inside, such as a legend refused by writeTable, becomes a message to the
    // user and does not leave the click handler.
    kit::runGuarded([&] {
        // Everything below works on the underlying table, so an edit still pending in tblToUse has
        // to be stored first or the lists would miss it.
        if (tblToUse.state() != kit::DataTable::State::Browse)
            tblToUse.post();
        std::vector<TFunctionKey> functions = KeyFunctions();
        // The entry without a function is the last one, index 255 of 256. It is worked out here
        // because the list is moved away further down.
        const int none = int(functions.size()) - 1;
        KeyboardTableShape shape;
        shape.codeColumn = QStringLiteral("KeyCode");
        // Levels lie one after another in steps of kPositions, 160: level 3 starts after 320, so
        // its position 11 is key 331. The 7040 uses the same step although it shows only 90 cells.
        shape.keyOffset = (level - 1) * tEcrPrgSam4s7000Keyboard::kPositions;
        shape.fixedCodes = {{1, tEcrPrgSam4s7000Keyboard::kReceiptFeed}, {JournalFeedPosition(), tEcrPrgSam4s7000Keyboard::kJournalFeed}};
        shape.newRow = [level](platform::Table& table, int position) {
            // Number counts within the level, unlike the table-wide KeyNumber: key 331 gets Number
            // 11 and Level 3.
            table.setValue(QStringLiteral("Number"), position);
            table.setValue(QStringLiteral("Level"), level);
        };
        KeyboardTableLists lists(std::move(functions), none, std::move(shape));
        lists.readTable(tblToUse.table(), KeyCells());
        // Set after reading, so these titles replace the ones from the table when the designer
        // opens. The user can still change them there; only the codes are fixed.
        lists.setTitle(1, QStringLiteral("RECT FEED"));
        lists.setTitle(JournalFeedPosition(), QStringLiteral("DETL FEED"));
        // Leaving the designer without accepting ends here, with the table untouched.
        if (!lists.design(Measures(rgpPaperSize->paper())))
            return;
        try {
            lists.writeTable(tblToUse.table());
        } catch (...) {
            // Brings the view in line with what the table holds after the failure, then passes the
            // exception on so that it is still reported.
            tblToUse.refresh();
            throw;
        }
        tblToUse.refresh();
    });
}
