#pragma once
// Numbers typed into a PLU screen's boxes as a shop owner types them, on any family's PLU
// screen built on TfrmBasePLU: what the column or the register's field cannot keep exactly is
// refused in words naming the box, never stored as another number; what it can is stored as
// typed and shown whole in the box and the grid.
#include "platform/desktop/scripteddialogs.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/fieldcaption.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/tfrmbaseplu.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace maint::testing {

struct TypedNumber {
    QLineEdit* box;
    QString field;
    const char* typed;
    // refused: words the one box says (naming the box as shown and why); empty: kept
    QStringList says;
};

// For each case, on `screen` whose grid shows a PLU in its first row: the user clicks that
// row, clicks into the case's box, chooses all it holds, types the case's text and clicks the
// check mark. A refusal is one box holding the case's words, never opening with the row named
// by the very value typed over ('Row "PLU Code" 7: ...'), the PLU file as `stored()` read it
// before; the PLU is then given back by Esc. A number kept is stored as typed and shown as
// typed in its box and in its grid cell.
inline void ExpectTypedNumbersKeptAsTypedOrRefused(TfrmBasePLU& screen, platform::ScriptedDialogs& dialogs,
                                                   const std::vector<TypedNumber>& cases,
                                                   const std::function<QList<QVariantList>()>& stored)
{
    kit::DataTable& table = screen.tblToUse;
    platform::testing::userActivate(screen.window());
    for (const TypedNumber& c : cases) {
        SCOPED_TRACE(c.field.toStdString() + " typed " + c.typed);
        const QList<QVariantList> before = stored();
        ClickGridCell(screen.grdData, 0, QStringLiteral("Description"));
        kit::testing::ClickIntoAndChooseAll(c.box);
        kit::testing::TypeAsAKeyboard(c.box, QLatin1String(c.typed));
        dialogs.messages.clear();
        platform::testing::userClick(screen.wwDBNavigator1->button(kit::DbNavigator::Post));
        const QStringList shown = dialogs.messageTexts();
        if (!c.says.isEmpty()) {
            ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
            for (const QString& words : c.says)
                EXPECT_TRUE(shown.first().contains(words)) << shown.first().toStdString() << "\nlacks: " << words.toStdString();
            const QString caption = kit::fieldCaption(&screen, table, c.field);
            EXPECT_FALSE(shown.first().startsWith(QStringLiteral("Row \"%1\"").arg(caption))
                         || shown.first().startsWith(QStringLiteral("Row %1 ").arg(caption)))
                << shown.first().toStdString();
            EXPECT_EQ(stored(), before) << "nothing stored";
            if (QApplication::focusWidget())
                platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (table.state() != kit::DataTable::State::Browse)
                table.cancel();
            continue;
        }
        EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        EXPECT_EQ(table.state(), kit::DataTable::State::Browse);
        EXPECT_EQ(platform::numberText(table.value(c.field).toDouble()), QLatin1String(c.typed));
        EXPECT_EQ(c.box->text(), QLatin1String(c.typed)) << "the box shows it whole";
        kit::DbTableModel* model = screen.grdData->tableModel();
        const int row = GridRowWhere(screen.grdData, c.field, table.value(c.field));
        ASSERT_GE(row, 0);
        const int column = model->columnOf(c.field);
        EXPECT_EQ(model->data(model->index(row, column), Qt::DisplayRole).toString(), QLatin1String(c.typed))
            << "the grid shows it whole";
        EXPECT_GE(screen.grdData->columnWidth(column), screen.grdData->fontMetrics().horizontalAdvance(QLatin1String(c.typed)) + 6)
            << "the grid's column holds it whole";
    }
}

}  // namespace maint::testing
