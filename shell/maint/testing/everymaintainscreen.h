#pragma once
// Every file the Maintain page lists, opened in the main window as a user's click opens it:
// each screen fits the panel it fills (its grids showing rows), the window neither grows nor
// keeps a size a screen gave it (a maximized one stays maximized, Close on the screen), no
// label shows placeholder text, no caption or control lies over another, no panel of
// controls scrolls sideways, and none leaves the panel empty.

#include "engine/folders.h"
#include "engine/shippedfiles.h"
#include "platform/desktop/navbarmodel.h"
#include "platform/desktop/scripteddialogs.h"
#include "platform/ini/inifile.h"
#include "platform/testing/userinput.h"
#include "platform/testing/waitfor.h"
#include "shell/polling/tpollingapp.h"
#include "shell/screenhost.h"
#include "shell/kit/datasource.h"
#include "shell/kit/datatable.h"
#include "shell/kit/dbdatetimeedits.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/kit/fieldlink.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/keyboard.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"
#include "shell/navbar.h"
#include "shell/tfrmmainmenu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

#include <functional>

namespace maint::testing {

// The main window of `size` in the Polling mode on REG1 (remembered as the last machine).
inline std::unique_ptr<TfrmMainMenu> PollingMainWindowOnReg1(QSize size)
{
    platform::IniFile ini(programIniPath());
    ini.writeString(QStringLiteral("Last Machine"), QStringLiteral("MachineId"), QStringLiteral("REG1"));
    ini.save();
    auto form = std::make_unique<TfrmMainMenu>(MainMenuOptions{nullptr, [] { return std::make_unique<tPollingApp>(); }, {}});
    form->resize(size);
    form->show();
    form->modeList()->setCurrentIndex(TMainApp::Polling);
    emit form->modeList()->activated(TMainApp::Polling);
    return form;
}

// The navigation bar's pictures ("Images.dat") where the test's install folder lacks them, as
// an install has them: the bar is measured as a user sees it, and the Polling mode opens
// without its box about missing pictures. (Other boxes may rightly speak as a screen opens:
// the Sam4s keyboards' asking for a keyboard saved from the register.)
inline void InstallShippedImages()
{
    const QString installed = shippedFile(QStringLiteral("Images.dat"));
    if (QFileInfo::exists(installed))
        return;
    QDir().mkpath(QFileInfo(installed).path());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Images.dat"), installed))
        << "no Images.dat beside the test program";
}

// The same window maximized as a user maximizes it: on a desktop a double click on its title
// (the room a maximized window has on the run's screen, within the window manager's frame).
inline std::unique_ptr<TfrmMainMenu> MaximizedPollingMainWindowOnReg1()
{
    InstallShippedImages();
    auto form = PollingMainWindowOnReg1(QSize(1024, 640));
    platform::testing::userMaximize(form.get());
    return form;
}

// The window stays as its user maximized it, `size`: the status bar's Close lies on the screen.
inline void ExpectStillMaximized(TfrmMainMenu& form, QSize size)
{
    EXPECT_TRUE(form.isMaximized()) << "the window left its maximized state";
    EXPECT_EQ(form.size(), size) << "the maximized window grew";
    const auto* close = form.findChild<QToolButton*>(QStringLiteral("btnCloseForm"));
    ASSERT_NE(close, nullptr);
    const QRect at(close->mapToGlobal(QPoint(0, 0)), close->size());
    EXPECT_TRUE(form.screen()->geometry().contains(at))
        << "Close lies at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << ", past the screen of "
        << form.screen()->geometry().width() << "x" << form.screen()->geometry().height();
}

// What a user reads or works in `screen`: its shown captions and controls, each taken whole
// (the edit inside a drop-down belongs to the drop-down).
inline QList<QWidget*> CaptionsAndControls(QWidget* screen)
{
    const auto isOne = [](QWidget* w) {
        return (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->text().trimmed().isEmpty())
               || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
               || qobject_cast<QAbstractButton*>(w) || qobject_cast<QPlainTextEdit*>(w)
               || qobject_cast<QAbstractItemView*>(w);
    };
    QList<QWidget*> found;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || !isOne(w))
            continue;
        bool inner = false;
        for (QWidget* up = w->parentWidget(); up && up != screen && !inner; up = up->parentWidget())
            inner = isOne(up);
        if (!inner)
            found << w;
    }
    return found;
}

// No caption or control of `screen` lies over another.
inline void ExpectNothingCovered(QWidget* screen)
{
    // each as far as it shows: what a scroll area holds beyond its view is hidden, not covered
    QList<QWidget*> shown;
    QList<QRect> rects;
    for (QWidget* w : CaptionsAndControls(screen)) {
        const QRect seen = w->visibleRegion().boundingRect();
        if (seen.isEmpty())
            continue;
        shown << w;
        rects << seen.translated(w->mapTo(screen, QPoint(0, 0)));
    }
    for (int a = 0; a < shown.size(); ++a)
        for (int b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(rects[a].intersects(rects[b]))
                << shown[a]->metaObject()->className() << " \"" << shown[a]->objectName().toStdString() << "\" "
                << (qobject_cast<QLabel*>(shown[a]) ? qobject_cast<QLabel*>(shown[a])->text().toStdString() : "")
                << " lies over " << shown[b]->metaObject()->className() << " \"" << shown[b]->objectName().toStdString()
                << "\" " << (qobject_cast<QLabel*>(shown[b]) ? qobject_cast<QLabel*>(shown[b])->text().toStdString() : "");
}

// A grid-and-detail screen shows its detail form whole above the grid: no caption or control
// of it is cut off or reached only by scrolling. Only a form taller than the room leaves
// beside the grid's least rows scrolls, and the grid then shows no more than those; with
// `alwaysWhole` not even then (a form laid out to fit, as the PLU screens' are).
inline void ExpectDetailFormWhole(QWidget* screen, bool alwaysWhole = false)
{
    auto* detailed = qobject_cast<TfrmBaseMaintGridDetail*>(screen);
    if (!detailed)
        return;
    const bool gridAtLeast =
        !alwaysWhole && detailed->grdData->isVisible() && detailed->grdData->visibleRowCount() <= 7;
    for (QWidget* w : CaptionsAndControls(detailed->detailArea())) {
        const QSize seen = w->visibleRegion().boundingRect().size();
        if (seen == w->size() || gridAtLeast)
            continue;
        // the panel that cuts it: the scroll area's view, or a box of the form's own
        const QWidget* cut = w->parentWidget();
        while (cut && cut->rect().contains(QRect(w->mapTo(cut, QPoint(0, 0)), w->size())))
            cut = cut->parentWidget();
        ADD_FAILURE() << w->metaObject()->className() << " \"" << w->objectName().toStdString() << "\" "
                      << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text().toStdString() : "")
                      << " shows " << seen.width() << "x" << seen.height() << " of " << w->width() << "x" << w->height()
                      << " in a detail panel " << detailed->pnlDetail->height() << " high, over a grid of "
                      << detailed->grdData->visibleRowCount() << " rows; cut by "
                      << (cut ? cut->metaObject()->className() : "nothing") << " " << (cut ? cut->height() : 0)
                      << " high (the form asks " << detailed->detailArea()->sizeHint().height() << ")";
    }
}

// Every date and time column of `grid` shows its widest value whole, and every other column of
// text its field's longest value (a code of as many digits as its picture takes, a
// description as long as its field: kit::longestValue).
inline void ExpectDateColumnsWhole(const kit::DbGrid& grid)
{
    const kit::DataTable* table = grid.dataSource() ? grid.dataSource()->dataSet() : nullptr;
    if (!table || !table->isOpen())
        return;
    const auto widest = [](platform::FieldType type) -> QString {
        switch (type) {
        case platform::FieldType::Date: return QStringLiteral("12/28/2026");
        case platform::FieldType::Time: return QStringLiteral("12:58:58 PM");
        case platform::FieldType::DateTime: return QStringLiteral("12/28/2026 12:58:58 PM");
        default: return {};
        }
    };
    const auto& columns = grid.tableModel()->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const platform::FieldDef* f = table->schema().field(columns[i].field);
        const QString value = f ? widest(f->type) : QString();
        if (!value.isEmpty() && !grid.isColumnHidden(i)) {
            EXPECT_GE(grid.columnWidth(i), grid.fontMetrics().horizontalAdvance(value) + 6) << columns[i].field.toStdString();
        }
        if (!f || grid.isColumnHidden(i) || columns[i].kind != kit::GridColumn::Kind::Text || columns[i].secret)
            continue;
        const QString longest = kit::longestValue(*f, grid.pictureMaskOf(columns[i].field));
        if (!longest.isEmpty()) {
            EXPECT_GE(grid.columnWidth(i), grid.fontMetrics().horizontalAdvance(longest) + 6)
                << columns[i].field.toStdString() << " holds \"" << longest.toStdString() << "\"";
        }
    }
}

// Every box of `screen` bound to a field is as wide as the field's longest value in the box's
// own font (kit::longestValue, under the box's picture): "CHICKEN SANDWICH PLATTER" of a
// description of 24 characters, not "CHICKEN SANDW". Where the screen has the room: a page of
// several columns of groups wider than the panel gives its boxes less, and they scroll.
inline void ExpectFieldsHoldTheirLongestValue(QWidget* screen)
{
    const auto squeezed = [screen](const QWidget* w) {
        for (; w && w != screen; w = w->parentWidget())
            if (w->width() < w->sizeHint().width())
                return true;   // its layout had less room than the boxes ask for
        return false;
    };
    for (kit::DbEdit* edit : screen->findChildren<kit::DbEdit*>()) {
        if (!edit->isVisible() || edit->dataField().isEmpty() || squeezed(edit->parentWidget()))
            continue;
        const kit::DataTable* table = edit->link().table();
        const platform::FieldDef* f = table && table->isOpen() ? table->schema().field(edit->dataField()) : nullptr;
        if (!f)
            continue;
        const QString longest = kit::longestValue(*f, edit->pictureMask());
        if (longest.isEmpty())
            continue;
        // the text's room: the box inside its frame, less the line edit's own margins
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit) : 0;
        const QMargins margins = edit->textMargins();
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width() - 2 * 2
                         - margins.left() - margins.right();
        EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(longest))
            << "the box of " << edit->dataField().toStdString() << " shows " << room << " pixels of \""
            << longest.toStdString() << "\"";
    }
}

// Item `item` of the bar's page `page` clicked at its place, the page opened first by a click
// on its button when its list is closed.
inline void ClickNavItem(TfrmMainMenu& form, int page, int item)
{
    NavBar* bar = form.navBar();
    QListWidget* list = bar->pageList(page);
    ASSERT_NE(list, nullptr);
    if (!list->isVisible()) {
        platform::testing::userClick(bar->pageButton(page));
        QApplication::processEvents();
    }
    QListWidgetItem* entry = list->item(item);
    ASSERT_NE(entry, nullptr);
    list->scrollToItem(entry);
    platform::testing::userClick(list->viewport(), list->visualItemRect(entry).center());
    QApplication::processEvents();
}

// The screen a click on the Maintain page's visible item `text` opens (nullptr: none, or
// another kind of screen).
template <class Screen = QWidget>
Screen* OpenMaintainItem(TfrmMainMenu& form, const QString& text)
{
    platform::NavBarModel& bar = form.navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    const QList<platform::NavItem> items = bar.page(maintain).items;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].visible && items[i].text == text)
            ClickNavItem(form, maintain, i);
    return qobject_cast<Screen*>(form.screenHost().current());
}

// The main window's status-bar Close clicked at its place; true when the screen it showed
// is gone.
inline bool ClickCloseScreen(TfrmMainMenu& form)
{
    const QPointer<QWidget> screen = form.screenHost().current();
    platform::testing::userClick(form.findChild<QToolButton*>(QStringLiteral("btnCloseForm")));
    QApplication::processEvents();
    return !screen || !screen->isVisible();
}

// A way a user leaves the record a grid screen of the main window shows, what he typed still
// open in it: the check mark, Ctrl+F4, the status bar's Close, the navigator's next, a click
// on the next row of the grid; `movesOn` where it goes to the next record.
struct WayOutOfARecord {
    const char* how;
    std::function<void(TfrmBaseMaintGrid& screen)> leave;
    bool movesOn;
};

inline QList<WayOutOfARecord> WaysOutOfARecord(TfrmMainMenu& form)
{
    using Nav = kit::DbNavigator;
    return {
        {"the check mark", [](TfrmBaseMaintGrid& s) { platform::testing::userClick(s.wwDBNavigator1->button(Nav::Post)); },
         false},
        {"Ctrl+F4",
         [](TfrmBaseMaintGrid&) {
             platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
         },
         false},
        {"the status bar's Close", [&form](TfrmBaseMaintGrid&) { ClickCloseScreen(form); }, false},
        {"the navigator's next", [](TfrmBaseMaintGrid& s) { platform::testing::userClick(s.wwDBNavigator1->button(Nav::Next)); },
         true},
        {"a click on the next row",
         [](TfrmBaseMaintGrid& s) {
             kit::DbGrid* grid = s.grdData;
             const QModelIndex next = grid->model()->index(grid->tableModel()->currentRow() + 1, 1);
             platform::testing::userClick(grid->viewport(), grid->visualRect(next).center());
         },
         true},
    };
}

// `item` of the main window's menus (a screen's merged into them) chosen as a user chooses it:
// a click on its menu's title in the menu bar, then one on the item in the list it drops down.
inline void ChooseMenuItem(TfrmMainMenu& form, QAction* item)
{
    QMenuBar* bar = form.menuBar();
    QMenu* menu = nullptr;
    for (QAction* title : bar->actions())
        if (title->menu() && title->isVisible() && title->menu()->actions().contains(item))
            menu = title->menu();
    ASSERT_NE(menu, nullptr) << "no menu of the menu bar holds \"" << item->text().toStdString() << "\"";
    platform::testing::userClick(bar, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(platform::testing::userWaitFor([menu] { return menu->isVisible(); })) << "the menu did not drop down";
    platform::testing::userClick(menu, menu->actionGeometry(item).center());
    EXPECT_TRUE(platform::testing::userWaitFor([menu] { return !menu->isVisible(); })) << "the menu stays down";
}

using kit::testing::ClickAtItsPlace;

// The field the focused control writes, when it belongs to `source`'s record: a field
// control bound to it, or the cell being edited in a grid over it. Empty: neither.
inline QString FocusedFieldOf(kit::DataSource* source)
{
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* w = focused; w; w = w->parentWidget()) {
        if (auto* link = w->findChild<kit::FieldLink*>(QString(), Qt::FindDirectChildrenOnly))
            return link->dataSource() == source ? link->dataField() : QString();
        // a cell's editor, not the grid itself
        if (auto* grid = qobject_cast<kit::DbGrid*>(w))
            return grid->dataSource() == source && grid != focused ? grid->currentField() : QString();
    }
    return {};
}

// Keys a user types at once into `field`: what its column takes (a number, else a text that
// is one too, so no mask refuses it).
inline QString KeysFor(const platform::FieldDef& field)
{
    switch (field.type) {
    case platform::FieldType::Date:
    case platform::FieldType::Time:
    case platform::FieldType::DateTime: return {};
    default: return QStringLiteral("7");
    }
}

// Every navigator of `screen` that adds records: "+" clicked at its place, keys typed at
// once wherever the focus went, then the navigator's check mark; the record holds what was
// typed (posted, or kept open with the refusal of another field). A drop-down list takes
// the key as a choice: the record then holds the item the key chose. A "+" refused with a
// message (a file that holds no more records) is left there, and so is a "+" that is a pick
// (a sale's items: the PLU dialog, whose rows are what it adds). The record is taken out
// again, so the screen's data stays as it was.
inline int ExpectPlusTakesTypingAtOnce(QWidget* screen)
{
    auto* dialogs = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogService());
    int typed = 0;
    for (kit::DbNavigator* navigator : screen->findChildren<kit::DbNavigator*>()) {
        QToolButton* plus = navigator->button(kit::DbNavigator::Insert);
        kit::DataSource* source = navigator->dataSource();
        kit::DataTable* table = source ? source->dataSet() : nullptr;
        if (!navigator->isVisible() || !plus->isVisible() || !plus->isEnabled() || !table)
            continue;
        SCOPED_TRACE(navigator->objectName().toStdString() + " over " + table->tableName().toStdString());
        const int told = dialogs ? int(dialogs->messages.size()) : 0;
        const int asked = dialogs ? int(dialogs->dialogTitles.size()) : 0;
        const int rows = table->recordCount();
        ClickAtItsPlace(plus);
        const bool refused = dialogs && dialogs->messages.size() > told;
        if (dialogs && dialogs->dialogTitles.size() > asked) {
            // a pick, cancelled: no record begun
            EXPECT_EQ(table->state(), kit::DataTable::State::Browse) << "a cancelled pick began a record";
            EXPECT_EQ(table->recordCount(), rows);
            continue;
        }
        // a screen may store its new record at once (a sale, with its number)
        const bool storedAtOnce = table->state() == kit::DataTable::State::Browse && table->recordCount() == rows + 1;
        if (table->state() != kit::DataTable::State::Insert && !storedAtOnce) {
            if (!refused)
                ADD_FAILURE() << "+ began no record and said nothing";
            continue;
        }
        const QString field = FocusedFieldOf(source);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(field.isEmpty()) << "after + the focus is on "
                                      << (focused ? focused->metaObject()->className() : "nothing") << " \""
                                      << (focused ? focused->objectName().toStdString() : "") << "\"";
        const platform::FieldDef* def = field.isEmpty() ? nullptr : table->schema().field(field);
        QString keys = def ? KeysFor(*def) : QString();
        auto* list = qobject_cast<QComboBox*>(focused);
        if (list && !list->isEditable()) {
            // the first letter of an item other than the one shown
            keys.clear();
            for (int i = 0; i < list->count() && keys.isEmpty(); ++i)
                if (i != list->currentIndex() && !list->itemText(i).isEmpty()
                    && !list->currentText().startsWith(list->itemText(i).left(1), Qt::CaseInsensitive))
                    keys = list->itemText(i).left(1);
        }
        if (!keys.isEmpty()) {
            ++typed;
            kit::testing::TypeAsAKeyboard(focused, keys);
            const QString chosen = list && !list->isEditable() ? list->currentData().toString() : keys;
            if (list && !list->isEditable()) {
                EXPECT_TRUE(list->currentText().startsWith(keys, Qt::CaseInsensitive)) << "typed " << keys.toStdString();
            }
            const int beforePost = dialogs ? int(dialogs->messages.size()) : 0;
            ClickAtItsPlace(navigator->button(kit::DbNavigator::Post));
            // a key another record of the file holds already (a file shipped full of
            // records) is refused in words; the box keeps what was typed for the user to mend
            const QString said = dialogs ? dialogs->messageTexts().mid(beforePost).join(QLatin1Char('|')) : QString();
            auto* line = qobject_cast<QLineEdit*>(focused);
            if (line && (said.contains(QLatin1String("already exists")) || said.contains(QLatin1String("another record holds"))))
                EXPECT_EQ(line->text().trimmed(), chosen) << "typed " << keys.toStdString() << " into " << field.toStdString();
            else
                EXPECT_EQ(table->value(field).toString().trimmed(), chosen)
                    << "typed " << keys.toStdString() << " into " << field.toStdString();
        }
        if (table->state() != kit::DataTable::State::Browse)
            kit::runGuarded([&] { table->cancel(); });
        if (table->recordCount() > rows)
            kit::runGuarded([&] { table->remove(); });
        QApplication::processEvents();
    }
    return typed;
}

// Every file of the Maintain page in turn: its visible item clicked, the screen it opened
// (nullptr: the panel stayed empty) handed to `look`, the screen closed again and `closed`
// called.
inline void ForEachMaintainScreen(TfrmMainMenu& form, const std::function<void(QWidget*)>& look,
                                  const std::function<void()>& closed = {})
{
    platform::NavBarModel& bar = form.navBarModel();
    const int maintain = bar.indexOf(QStringLiteral("Maintain"));
    ASSERT_GE(maintain, 0);
    const QList<platform::NavItem> items = bar.page(maintain).items;
    for (int item = 0; item < items.size(); ++item) {
        if (!items[item].visible || !items[item].enabled || items[item].text.trimmed().isEmpty())
            continue;
        SCOPED_TRACE(items[item].text.toStdString());
        ClickNavItem(form, maintain, item);
        look(form.screenHost().current());
        ASSERT_TRUE(form.screenHost().closeCurrent());
        QApplication::processEvents();
        if (closed)
            closed();
    }
}

// Every file of the Maintain page: "+" on each of its navigators takes what is typed at once.
inline void ExpectEveryMaintainScreenTakesTypingAfterPlus(TfrmMainMenu& form)
{
    platform::testing::userActivate(&form);
    int typed = 0;
    ForEachMaintainScreen(form, [&typed](QWidget* screen) {
        if (screen)
            typed += ExpectPlusTakesTypingAtOnce(screen);
    });
    EXPECT_GT(typed, 0);
}

// Every time and date box of `screen` bound to a record that is there takes a value typed with
// a keyboard (Shift pressed on its own for ":" and the capitals, and once more alone between
// the keys): the record holds the time or date typed once the box is left, without a word.
// The record is given back as stored. Gives the number of boxes typed into.
inline int ExpectTimesAndDatesTakeKeyboardTyping(QWidget* screen)
{
    auto* dialogs = dynamic_cast<platform::ScriptedDialogs*>(&platform::dialogService());
    int typed = 0;
    const auto typeInto = [&](QWidget* box, kit::FieldLink& link, const QString& first, const QString& rest,
                              const QVariant& meant) {
        kit::DataTable* table = link.table();
        if (!box->isVisible() || !box->isEnabled() || !link.bound() || !table || !table->isOpen()
            || table->recordCount() == 0)
            return;
        SCOPED_TRACE(link.dataField().toStdString());
        ++typed;
        const qsizetype told = dialogs ? dialogs->messages.size() : 0;
        // entered by a click at its first section (every screen shows its boxes whole at 1280 x 800)
        kit::testing::ClickInto(box);
        kit::testing::TypeAsAKeyboard(box, first);
        kit::testing::PressAlone(box, Qt::Key_Shift);
        kit::testing::TypeAsAKeyboard(box, rest);
        platform::testing::userKeyClick(box, Qt::Key_Tab);
        if (dialogs) {
            EXPECT_EQ(dialogs->messages.size(), told) << dialogs->messageTexts().join("|").toStdString();
        }
        EXPECT_EQ(table->value(link.dataField()), meant) << "typed " << (first + rest).toStdString();
        if (table->state() != kit::DataTable::State::Browse)
            kit::runGuarded([&] { table->cancel(); });
    };
    for (kit::DbTimeEdit* box : screen->findChildren<kit::DbTimeEdit*>())
        typeInto(box, box->link(), QStringLiteral("13"), QStringLiteral(":05"), QTime(13, 5));
    for (kit::DbDateEdit* box : screen->findChildren<kit::DbDateEdit*>())
        typeInto(box, box->link(), QStringLiteral("2/29/"), QStringLiteral("2028"), QDate(2028, 2, 29));
    return typed;
}

// Every file of the Maintain page: each time and date box takes what a keyboard types.
inline int ExpectEveryMaintainScreenTakesTimesAndDatesTyped(TfrmMainMenu& form)
{
    platform::testing::userActivate(&form);
    int typed = 0;
    ForEachMaintainScreen(form, [&typed](QWidget* screen) {
        if (screen)
            typed += ExpectTimesAndDatesTakeKeyboardTyping(screen);
    });
    return typed;
}

// Every file of the Maintain page opened in `form` fits it (see the top of this file); a
// window maximized stays so, Close on the screen.
inline void ExpectEveryMaintainScreenFits(TfrmMainMenu& form)
{
    const QSize window = form.size();
    const bool maximized = form.isMaximized();
    int opened = 0;
    const auto look = [&](QWidget* screen) {
        EXPECT_NE(screen, nullptr) << "an empty panel";
        if (screen) {
            // the screen fits the panel it fills, its grids show rows
            const QSize room = form.screenHost().panel()->size();
            EXPECT_EQ(screen->parentWidget(), form.screenHost().panel()) << "the screen scrolls in the panel";
            EXPECT_LE(screen->minimumSizeHint().width(), room.width());
            EXPECT_LE(screen->minimumSizeHint().height(), room.height());
            ExpectNothingCovered(screen);
            ExpectDetailFormWhole(screen);
            ExpectFieldsHoldTheirLongestValue(screen);
            // a panel of controls shows them all across, without a horizontal scroll bar
            for (const QScrollArea* area : screen->findChildren<QScrollArea*>())
                if (area->isVisible()) {
                    EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                        << "a panel " << area->widget()->minimumSizeHint().width() << " wide in " << area->width();
                }
            for (const kit::DbGrid* grid : screen->findChildren<kit::DbGrid*>()) {
                if (grid->isVisible()) {
                    EXPECT_GE(grid->visibleRowCount(), 5) << "a grid of " << grid->height() << " pixels ("
                                                          << grid->objectName().toStdString() << " in "
                                                          << grid->parentWidget()->metaObject()->className() << ")";
                    ExpectDateColumnsWhole(*grid);
                }
            }
        }
        EXPECT_LE(form.width(), window.width());
        EXPECT_LE(form.height(), window.height());
        if (maximized)
            ExpectStillMaximized(form, window);
        for (const QLabel* label : form.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(QLatin1String("x of xxxx")));
        if (screen)
            ++opened;
    };
    ForEachMaintainScreen(form, look, [&form, window] {
        EXPECT_EQ(form.size(), window) << "the window keeps the size a screen gave it";
    });
    EXPECT_GT(opened, 0);
}

}  // namespace maint::testing
