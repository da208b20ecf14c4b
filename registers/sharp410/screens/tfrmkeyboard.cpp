#include "registers/sharp410/screens/tfrmkeyboard.h"

#include "engine/ecrprg.h"
#include "engine/tabletext.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/table.h"
#include "platform/table/tablesession.h"
#include "registers/sharp410/programming/keyboard.h"
#include "shell/keyboard/keyboardtable.h"
#include "shell/keyboard/showkeyboarddesigner.h"
#include "shell/maint/programtable.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A caption the user cleared, kept apart from one never given (Null: the function's name).
const QString kClearedTitle = QString(QChar(1));
// The Sharp 410's own spelling of the column (keyboardtable.h).
const QString kStrikeOut = QStringLiteral("FontStrikeOut");

// The positions of a keyboard row, as the designer gets and gives them.
struct KeyRow {
    std::optional<int> code;   // the row's KeyCode; none without a row
    TButtonProps handed;       // what the designer was given
    bool unreadPicture = false;   // a stored picture the designer could not show
};

QByteArray bitmapOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

bool sameKey(const TButtonProps& a, const TButtonProps& b)
{
    return a.FunctionIndex == b.FunctionIndex && a.BtnType == b.BtnType && a.Title == b.Title && a.Color == b.Color
           && a.Font == b.Font && a.HasPicture == b.HasPicture && (!a.HasPicture || a.Picture == b.Picture);
}

TButtonProps keyOf(const platform::Table& table, const QList<SharpKeyFunction>& functions, int function)
{
    TButtonProps key;
    const QVariant title = table.value(QStringLiteral("Title"));
    key.Title = title.isNull() ? functions[function].title : title.toString() == kClearedTitle ? QString() : title.toString();
    key.FunctionIndex = function;
    ReadKeyLooks(table, key, kStrikeOut);
    const QVariant picture = table.value(QStringLiteral("Picture"));
    if (!picture.isNull())
        key.HasPicture = key.Picture.loadFromData(picture.toByteArray(), "BMP");
    return key;
}

// A position without a row: an empty cell, as the designer shows free positions.
TButtonProps emptyCell()
{
    TButtonProps cell;
    cell.Title = QStringLiteral("Unused");
    cell.Color = kUnusedGrey;
    return cell;
}

// A stored picture the designer could not show stays as it is unless a new one replaces it:
// the user never saw it, so its absence is no choice to clear it.
void writeKey(platform::Table& table, const TButtonProps& key, int code, bool keepStoredPicture)
{
    table.setValue(QStringLiteral("KeyCode"), code);
    table.setValue(QStringLiteral("Title"), key.Title.isEmpty() ? kClearedTitle : key.Title);
    WriteKeyLooks(table, key, kStrikeOut);
    if (key.HasPicture)
        table.setValue(QStringLiteral("Picture"), bitmapOf(key.Picture));
    else if (!keepStoredPicture)
        table.setValue(QStringLiteral("Picture"), QVariant());
}

} // namespace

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
        l.columns = QList<int>(2, 5) + QList<int>(12, 6);
        return l;
    }
    l.twoParts = paper == 0;
    l.cols1 = l.twoParts ? 12 : 17, l.rows1 = 7;
    l.cols2 = l.twoParts ? 5 : 0, l.rows2 = l.twoParts ? 7 : 0;
    l.keyWidth = 1.541, l.keyHeight = 1.35;
    l.gapX = 0.1415, l.gapY = 0.15, l.margin = 0.7;
    l.metric = true;
    l.columns = QList<int>(17, 7);
    return l;
}

TfrmEcrPrgSharp410Keyboard::TfrmEcrPrgSharp410Keyboard(QWidget* Owner, QWidget* HostPanel) : TfrmBaseMaint(Owner, HostPanel)
{
    auto* area = new QWidget(pnlBase);
    auto* layout = new QHBoxLayout(area);
    rgpPaperSize = new QGroupBox(QStringLiteral(" Select Paper Size "), area);
    rgpPaperSize->setObjectName(QStringLiteral("rgpPaperSize"));
    auto* items = new QHBoxLayout(rgpPaperSize);
    paperButtons = new QButtonGroup(rgpPaperSize);
    const QString papers[] = {QStringLiteral("2 - 8 1/2 x 11 Sheets ( Letter )"),
                              QStringLiteral("1 - 11 x 17 or 8.5 x 14 Sheet ( Ledger/Legal )")};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(papers[i], rgpPaperSize);
        item->setChecked(i == 0);
        paperButtons->addButton(item, i);
        items->addWidget(item);
    }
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
    if (tblToUse.state() != platform::Table::State::Browse)
        tblToUse.post();
    const bool secondRom = CurrentEcrPrg->ClassName().contains(QLatin1String("2A"));
    const QList<SharpKeyFunction> functions = SharpKeyboardFunctions(IsSharp420(), secondRom);
    const int inhibit = int(functions.size()) - 1;
    const SharpKeyboardLayout layout = SharpKeyboardLayoutOf(IsSharp420(), paperButtons->checkedId());

    std::vector<std::unique_ptr<TFunctionKey>> functionKeys;
    QList<TFunctionKey*> functionList;
    for (const SharpKeyFunction& f : functions) {
        functionKeys.push_back(std::make_unique<TFunctionKey>(TFunctionKey{f.title, f.code, 0, {}}));
        functionList << functionKeys.back().get();
    }

    platform::Table& table = tblToUse.table();
    std::vector<KeyRow> rows(size_t(layout.positions()));
    std::vector<std::unique_ptr<TButtonProps>> keys;
    for (int k = 0; k < layout.positions(); ++k) {
        KeyRow& row = rows[size_t(k)];
        if (table.findKey({k + 1})) {
            row.code = table.value(QStringLiteral("KeyCode")).toInt();
            const auto known = std::find_if(functions.begin(), functions.end(),
                                            [&row](const SharpKeyFunction& f) { return f.code == *row.code; });
            row.handed = keyOf(table, functions, known == functions.end() ? inhibit : int(known - functions.begin()));
            row.unreadPicture = !table.value(QStringLiteral("Picture")).isNull() && !row.handed.HasPicture;
        } else {
            row.handed = emptyCell();
        }
        keys.push_back(std::make_unique<TButtonProps>(row.handed));
    }
    QList<TButtonProps*> keyList;
    for (int k : layout.designerOrder())
        keyList << keys[size_t(k)].get();

    if (!ShowKeyboardDesigner(nullptr, layout.twoParts, quint8(layout.cols1), quint8(layout.rows1), quint8(layout.cols2),
                              quint8(layout.rows2), layout.keyWidth, layout.keyHeight, layout.gapX, layout.gapY,
                              layout.margin, layout.metric, functionList, keyList, true, true))
        return;

    // each entry back to its position, all of them or none
    {
        platform::Transaction transaction = table.session().transaction();
        for (int k = 0; k < layout.positions(); ++k) {
            const TButtonProps& key = *keys[size_t(k)];
            const KeyRow& row = rows[size_t(k)];
            int code = functions[key.FunctionIndex < 0 || key.FunctionIndex > inhibit ? inhibit : key.FunctionIndex].code;
            const bool unknown = row.code && row.handed.FunctionIndex == inhibit && *row.code != functions[inhibit].code;
            if (unknown && sameKey(key, row.handed))
                code = *row.code;   // a code set on the register that no list offers stays
            if (table.findKey({k + 1})) {
                table.edit();
            } else {
                table.append();
                table.setValue(QStringLiteral("KeyNumber"), k + 1);
            }
            writeKey(table, key, code, row.unreadPicture);
            table.post();
        }
        transaction.commit();
    }
    tblToUse.refresh();
}
