#pragma once
// The TEC 1595's plain table screens: one screen class a base (a grid, a grid with a detail
// panel, or the controls of a single row) driven by a line of the table of screens, so a new
// file's screen is one line there. Each screen, when shown, points its table at
// CurrentEcrPrg's file in the Polling data folder (created or brought up to date), adds the
// file's default rows it lacks when the table holds fewer than the line's threshold, sets
// its picture masks and grid columns, and guards the table against rows the register has no
// room for: a new row is dropped silently once the table holds the line's limit ("refuse")
// or exactly that many rows ("cancel"). A row the file cannot hold is refused at its post
// with the file's own reason.
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <span>

class QLabel;

namespace tec1595screens {

// A PLU code as the register's files hold it (seven BCD bytes): up to 14 digits, typed and
// shown whole.
inline constexpr int kPluCodeDigits = 14;
inline constexpr char kPluCodeMask[] = "*14[#]";

enum class Base : quint8 { Grid, GridDetail, Record };
enum class Guard : quint8 { None, Refuse, Cancel };

// A picture mask on a grid column, and on the detail control bound to the field when `onEdit`.
struct Mask {
    const char* field;
    const char* mask;
    bool onEdit = false;
};

// A grid column: its title ("": the field's name), read-only, a check box, or the drop-down of
// `items` ("text<TAB>value" lines), and its width in characters (0: the field's).
struct Column {
    const char* field;
    const char* title = "";
    bool readOnly = false;
    bool check = false;
    const char* items = nullptr;
    int width = 0;
};

struct GridScreen {
    const char* screen;                 // the screen's class name in the model's dispatch table
    Base base = Base::Grid;
    int fillBelow = 0;                  // default rows added when the table holds fewer (0: never)
    Guard guard = Guard::None;
    int limit = 0;                      // the rows the guard allows
    const char* numberColumn = nullptr; // a new row takes the highest number + 1 here
    bool fixedRows = false;             // the register's whole list: no Insert, Delete or Copy button
    bool firstRow = false;              // the first row is made current after the fill
    std::span<const Mask> masks = {};
    std::span<const Column> columns = {};                  // empty: every field of the table
    std::span<const maint::OptionControl> detail = {};     // the detail panel's (or the row's) controls
    const char* note = nullptr;         // a line under the detail controls
};

// Every plain screen, by screen name.
std::span<const GridScreen> GridScreens();
const GridScreen* FindGridScreen(const QString& screen);

// Every field of `table` as a grid column, a Boolean one as a check box; the stamps the PC
// sets (when a row was added, changed, deleted) shown, not typed into.
QList<kit::GridColumn> AllColumns(const kit::DataTable& table);
// `columns` with the stamps among them read-only.
QList<kit::GridColumn> WithStampsReadOnly(QList<kit::GridColumn> columns);

// Whether the guard of `screen` lets a new row join a table of `rows` rows.
bool GuardAdmits(const GridScreen& screen, int rows);

}  // namespace tec1595screens

// A grid over the file's table (with a detail panel when the line has detail controls).
class TfrmEcrPrgTEC1595Grid : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Grid(QWidget* Owner, QWidget* HostPanel, const tec1595screens::GridScreen& screen);

    const tec1595screens::GridScreen& Spec() const { return m_screen; }
    // The detail controls in the order of the line.
    QList<QWidget*> detailControls;

    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    const tec1595screens::GridScreen& m_screen;
};

// The controls of the file's single row, no grid.
class TfrmEcrPrgTEC1595Record : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgTEC1595Record(QWidget* Owner, QWidget* HostPanel, const tec1595screens::GridScreen& screen);

    const tec1595screens::GridScreen& Spec() const { return m_screen; }
    QList<QWidget*> detailControls;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    const tec1595screens::GridScreen& m_screen;
};
