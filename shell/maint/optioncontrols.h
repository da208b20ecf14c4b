#pragma once
// Screens of a register's options (one row of check boxes, lists and edits) built from a
// control table instead of hand-placed widgets. Each entry names its page, the section it is
// grouped under (a group box headed by the section's text), its kind, caption and field:
//
//   constexpr OptionControl kControls[] = {
//       {"901-908", "901", OptionKind::List, "Rounding", "RoundingSystem", "Normal\t0\nSingapore\t1"},
//       {"901-908", "904", OptionKind::Check, "Print Date", "PrintingOfDate"},
//   };
//
// Consecutive entries of one page and section share a group; a page lays its groups out in
// columns, an entry marked `newColumn` starting the next. Captions follow the keyboard
// accelerator rule ("&&" shows one "&").
#include <QList>
#include <QString>
#include <functional>
#include <span>

class QWidget;
namespace kit {
class DataSource;
class DataTable;
}

namespace maint {

enum class OptionKind : quint8 {
    Check,    // a check box storing True and False
    List,     // a drop-down list (no typing) of `choices`: "text<TAB>value" lines
    Edit,     // an edit box; `choices` is its picture mask
    Secret,   // an edit box that shows dots until "Show" is pressed; `choices` is its mask
    Spin,     // a spin box stepping by 1; `choices` is its range, "min-max" ("0-99"), with as
              // many decimals as max is written with ("0-99.999")
    Date,     // a date picker
    Time,     // a time of day
};

struct OptionControl {
    const char* page = "";      // tab page ("": the screen's one body)
    const char* section = "";   // heading of its group ("": a group without one)
    OptionKind kind = OptionKind::Check;
    const char* caption = "";
    const char* field = nullptr;   // nullptr: bound to no field
    const char* choices = "";
    bool newColumn = false;
    bool readOnly = false;   // an edit that only shows its field
};

// The controls of `controls`, in order, bound to `source`, laid into the widget `pageFor`
// gives for each page name. Returns each entry's control (the check box, list or edit).
QList<QWidget*> BuildOptionControls(std::span<const OptionControl> controls, kit::DataSource* source,
                                    const std::function<QWidget*(const QString& page)>& pageFor);

// The first field of `table`'s current row whose number lies past the range of its spin box
// among `controls` (a number typed past it is kept for the field, to be refused here):
// "<field>: <value> is not between <min> and <max>"; empty when every one lies within.
QString SpinRangeFault(std::span<const OptionControl> controls, const kit::DataTable& table);

}  // namespace maint
