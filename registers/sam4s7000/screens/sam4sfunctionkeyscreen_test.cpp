// The function key screen opened from the Maintain page in the main window offscreen: the
// detail panel built anew for each key from the control table (a test's own in the program
// folder), an option edited, posted and sent to the simulated register; and the shipped
// control table naming for every key only columns that key's record carries.
#include "registers/sam4s7000/screens/sam4sfunctionkeyscreen.h"

#include "registers/sam4s7000/programming/functionkeys.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "shell/kit/dbcheckbox.h"
#include "shell/kit/dbcombobox.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbnavigator.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace sam4sfunctionkeyscreentest {

// Adds two helpers to the bed: one writes a control table, the other turns the panel into a list
// of strings that can be compared in one step. The control table must be written before the screen
// is opened, because the screen reads it once, in FormShow.
class Sam4sFunctionKeyScreenTest : public Sam4sScreenBed {
protected:
    // A control table of the program folder's own, which the screen reads before the shipped one.
    void writeControls(const QStringList& rows)
    {
        QDir(home.path()).mkpath("Templates");
        QFile file(home.filePath(QStringLiteral("Templates/") + TfrmEcrPrgSam4s7000FunctionKeys::kControlFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("KeyNum\tClassName\tCaption\tTopPos\tLeftPos\tWidth\tHeight\tDataField\tMinValue\tMaxValue\n");
        for (const QString& row : rows)
            file.write(row.toUtf8() + '\n');
    }

    // The panel's controls as "<kind> <caption or field>".
    static QStringList controls(QWidget* panel)
    {
        QStringList out;
        // Direct children come back in the order they were created, which is the row order of the
        // control table, so the expected lists depend on that order too. A spin edit also reports
        // its range and a drop-down its number of items, so one comparison covers these as well. A
        // plain edit would appear as "other".
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* label = qobject_cast<QLabel*>(w))
                out << "label " + label->text();
            else if (auto* box = qobject_cast<kit::DbCheckBox*>(w))
                out << "check " + box->text() + " " + box->dataField();
            else if (auto* spin = qobject_cast<kit::DbSpinEdit*>(w))
                out << QStringLiteral("spin %1 %2..%3").arg(spin->dataField()).arg(spin->minimum()).arg(spin->maximum());
            else if (auto* list = qobject_cast<kit::DbComboBox*>(w))
                out << QStringLiteral("list %1 of %2").arg(list->dataField()).arg(list->count());
            else
                out << "other";
        }
        return out;
    }
};

}  // namespace sam4sfunctionkeyscreentest

using namespace sam4sfunctionkeyscreentest;

TEST_F(Sam4sFunctionKeyScreenTest, TheDetailPanelIsBuiltForEachKeyFromTheControlTable)
{
    // Five rows for key 1 and one for key 2. Two of key 1's rows must make nothing: TFancyKnob is
    // no known kind, and NoSuchColumn is not in the table. Key 3 has no row at all, which gives
    // the empty panel checked further down.
    writeControls({"1\tTLabel\tCash\t8\t8\t80\t17\t\t\t",
                   "1\tTwwCheckBox\tOpen Drawer\t30\t8\t120\t17\tbValue1\t\t",
                   "1\tTwwDBComboBox\t\t56\t8\t120\t21\tbValue2\t\t",
                   "1\tTFancyKnob\tKnob\t80\t8\t120\t21\tbValue3\t\t",
                   "1\tTwwDBEdit\t\t100\t8\t120\t21\tNoSuchColumn\t\t",
                   "2\tTwwDBSpinEdit\t\t8\t8\t60\t21\tiValue2\t3\t42"});
    auto form = window();
    auto* screen = open<TfrmEcrPrgSam4s7000FunctionKeys>(*form, "Function Keys");
    ASSERT_NE(screen, nullptr);
    kit::DataTable& table = screen->tblToUse;
    EXPECT_EQ(table.recordCount(), 270) << "the register's keys on the first opening";
    EXPECT_FALSE(screen->btnImport->isVisible());
    EXPECT_FALSE(screen->btnExport->isVisible());
    EXPECT_FALSE(screen->wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());

    table.first();
    EXPECT_EQ(controls(screen->pnlKey), (QStringList{"label Cash", "check Open Drawer bValue1", "list bValue2 of 0"}))
        << "unknown kinds and columns make no control";
    table.next();
    EXPECT_EQ(controls(screen->pnlKey), (QStringList{"spin iValue2 3..42"})) << "nothing of key 1 stays";
    table.next();
    EXPECT_EQ(controls(screen->pnlKey), QStringList()) << "a key without rows";

    // Scrolling back to key 1 deletes and rebuilds its widgets, so the check box has to be looked
    // up after this call; a pointer taken earlier would dangle.
    table.first();
    auto* drawer = screen->pnlKey->findChild<kit::DbCheckBox*>();
    ASSERT_NE(drawer, nullptr);
    const bool was = drawer->isChecked();
    // Clicks near the left edge, where the box itself is drawn, and not in the middle of a widget
    // 120 pixels wide. The value is compared before post(), which shows that the click alone
    // reaches the record being edited.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(5, drawer->height() / 2));
    EXPECT_EQ(table.value("bValue1").toBool(), !was);
    table.post();

    table.edit();
    // The value is set on the table directly, past the panel's widgets and their ranges, so only
    // the before-post check can stop it.
    table.setValue("Halo", 1000000.0);
    EXPECT_THROW(table.post(), platform::TableError);
    ASSERT_FALSE(box->dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(box->dialogs.messageTexts().last().contains("Halo")) << box->dialogs.messageTexts().last().toStdString();
    // The failed post leaves the row in edit; cancel drops the value so that the screen can close
    // without trying to post it again.
    table.cancel();
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    const QList<QByteArray> sent = sentToRegister<tEcrPrgSam4s7000FunctionKeys>(2);
    ASSERT_FALSE(sent.isEmpty());
    // Looks at one bit only: byte 5 + 16 = 21 of the first block, mask 0x40. The cast to quint8
    // avoids a signed char, and the cast to bool turns 0x40 into true, so the result compares with
    // !was whatever the other bits of the byte hold.
    EXPECT_EQ(bool(quint8(sent[0].at(5 + 16)) & 0x40), !was) << "key 1's first option on the register";
}

TEST(Sam4sFunctionKeyControls, TheShippedTableNamesOnlyWhatEachKeysRecordCarries)
{
    // ReadControls is static, so the shipped table is checked without opening a screen or a
    // program table.
    const auto rows = TfrmEcrPrgSam4s7000FunctionKeys::ReadControls(
        QStringLiteral(SAM4S7000_TEMPLATES "/") + TfrmEcrPrgSam4s7000FunctionKeys::kControlFile);
    QSet<int> keys;
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("key %1 %2").arg(row.keyNum).arg(row.dataField).toStdString());
        keys.insert(row.keyNum);
        // The drop-down kind is left out on purpose of this list: the screen can build one, but a
        // shipped row using it would fail here.
        EXPECT_TRUE(QStringList({"TLabel", "TwwDBEdit", "TwwCheckBox", "TwwDBSpinEdit"}).contains(row.className));
        if (row.className == "TLabel")
            continue;
        // The layout is taken per key, since a column that one key's record carries may be absent
        // from another's. The index is asserted before use because columnIndex can give a negative
        // number for an unknown name.
        const RecordLayout& layout = tEcrPrgSam4s7000FunctionKeys::LayoutOf(row.keyNum);
        const int index = layout.columnIndex(row.dataField);
        ASSERT_GE(index, 0);
        const FieldSpec& f = layout.fields[size_t(index)];
        EXPECT_TRUE(f.inRecord() && f.encodes()) << "a column the key's record carries";
        if (row.className == "TwwDBSpinEdit") {
            // A bit field of n bits holds at most 2^n - 1, so 4 bits allow 15; a spin edit on a
            // field of any other codec is expected to stop at 99.
            const double largest = f.codec == Codec::Bits ? (1 << f.bits) - 1 : 99;
            EXPECT_EQ(row.minValue, 0);
            EXPECT_EQ(row.maxValue, largest);
        }
        // bottom() is top + height - 1, so a control at top 380 with height 21 ends at 400 and
        // just passes.
        EXPECT_LE(row.place.bottom(), 400);
    }
    // Keys are collected before labels are skipped, so a key with nothing but a label counts as
    // covered. The set removes repeats, which makes its size the number of different keys.
    EXPECT_EQ(keys.size(), tEcrPrgSam4s7000FunctionKeys::kKeys);
}
