#pragma once
// The Sam4s 7000's plain screens: the option files, messages, routing, printer, period,
// authority, non-PLU and timed files, each a line of the table of screens on one of two
// screen classes (the controls of the file's one row, or a grid with the current row's
// controls above it). A line names its controls, grid columns and how the screen supplies
// the file's default rows when it opens:
//   Fixed        the whole default table when the table is empty; rows the user starts get
//                no defaults
//   Stamped      the same, but a row the user starts is stamped with its dates
//   SingleRow    the one default row when the table is empty, stored at once (so closing the
//                screen right away keeps it)
//   PerRow       nothing at the opening; each row the user starts gets the file's defaults
//   Below        the default rows the table lacks while it holds fewer than `threshold`
//                (the rows it holds kept); no row is started here
//   NoRows       nothing: the file is filled by saves only, and a row the user starts is
//                dropped at once
//   Limited      the missing defaults while fewer than `threshold` rows; a row started once
//                the table holds more than `limit` is dropped without a word, others take
//                the number after the last
// Every post refuses a number past its spin box's range, naming the box, and a row the
// register could not hold with the file's reason.
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"

#include <span>

class QTabWidget;

namespace sam4sdeclared {

enum class Base : quint8 { Record, Grid };
enum class Opening : quint8 { Fixed, Stamped, SingleRow, PerRow, Below, NoRows, Limited };

// A grid column: its field and whether it is read-only; a Boolean field shows a check box.
struct Column {
    const char* field;
    bool readOnly = false;
};

struct DeclaredScreen {
    const char* screen;                 // the screen's class name in the model's screen table
    const char* title;                  // the window's title (the file's list name)
    Base base = Base::Record;
    Opening opening = Opening::Fixed;
    int threshold = 0;                  // Below, Limited: defaults while the table holds fewer rows
    int limit = 0;                      // Limited: a new row is dropped once the table holds more
    bool fixedRows = false;             // the register's rows: no Insert or Delete button
    bool hideCount = false;             // the record counter hidden
    std::span<const Column> columns = {};
    std::span<const maint::OptionControl> controls = {};
    const char* note = nullptr;         // a line under the controls
};

// Every plain screen.
std::span<const DeclaredScreen> DeclaredScreens();
const DeclaredScreen* FindDeclaredScreen(const QString& screen);

}  // namespace sam4sdeclared

// The controls of the file's one row (on pages when the line's controls name pages).
class TfrmEcrPrgSam4s7000Record : public TfrmBaseMaint {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000Record(QWidget* Owner, QWidget* HostPanel, const sam4sdeclared::DeclaredScreen& screen);

    const sam4sdeclared::DeclaredScreen& Spec() const { return m_screen; }
    QList<QWidget*> controls;           // in the order of the line
    QTabWidget* PageControl1 = nullptr; // the pages, when the line has some

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    const sam4sdeclared::DeclaredScreen& m_screen;
};

// A grid over the file's rows with the current row's controls above it (none: the grid only).
class TfrmEcrPrgSam4s7000Table : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000Table(QWidget* Owner, QWidget* HostPanel, const sam4sdeclared::DeclaredScreen& screen);

    const sam4sdeclared::DeclaredScreen& Spec() const { return m_screen; }
    QList<QWidget*> controls;
    QTabWidget* PageControl1 = nullptr;

    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    const sam4sdeclared::DeclaredScreen& m_screen;
};
