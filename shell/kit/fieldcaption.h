#pragma once
// The name a user knows a field by on a screen. Refusals come from the table layer, the
// kit's controls and the families' row checks, all naming the column ("KpNumber1"); the
// user sees "KP Output 1" beside the edit, so a refusal shown on a screen names that.

#include <QString>

class QWidget;

namespace kit {

class DataTable;

// The caption of `field` of `table` on `screen`: its bound control's accessible name (set
// where a row and a column heading name it together), the label beside it (paired by a
// layout or a buddy, or placed just left of it by hand) or a check box's own text, else its
// grid column's title when that has a word or a sign in it (a terse "1" does not), else the
// caption of a box the screen hid, else the column name. A box or label the screen hid (an
// add-on's "Threshold" beside the "Max. Non Tax Amount" shown) names nothing while another
// says what the user sees.
QString fieldCaption(const QWidget* screen, const DataTable& table, const QString& field);

// The caption of `control` on `screen` as fieldCaption reads a bound control's; empty when
// none says what it is. A control's own refusal names it so, before any other box of its field.
QString controlCaption(const QWidget* screen, const QWidget* control);

// `refusal` as `screen` tells it: every column of `table` it names (a whole word, as
// written) given as its caption, no table file named, and the value of a field the screen
// masks (an SSN, a sign-on code) not shown.
QString namedAsShown(const QWidget* screen, const DataTable& table, const QString& refusal);

// `message` about `typed`, typed for `field` of `table` on `screen`: the text typed said as
// "the value entered" where the screen masks the field (an SSN, a sign-on code), as it is
// elsewhere.
QString withoutSecretTyped(const QWidget* screen, const DataTable& table, const QString& field, const QString& typed,
                           const QString& message);

// `refusal` of a value typed into the cell of `field` in a grid column titled `title`: the
// field named by that title, as the user reads it over the cell (a title without a word in
// it leaves the refusal as it is).
QString namedByColumnTitle(const QString& refusal, const QString& field, const QString& title);

// `message` about a value in the row of a grid the user knows as `row` ("Shift 2", "Item 3"):
// the row named first, in place of the table's own naming of it by its key columns ("Table
// "1.tEcrPrgCasio8500Schedule.dat", row RecNumber 1, WeekDay 1, Shift 2: ..."), which says
// what the user does not see; empty `row`: `message` as it is.
QString inRow(const QString& row, const QString& message);
// `message` without the table's naming of its row ("Table "x", row ...: "), as inRow drops it.
QString withoutTableRow(const QString& message);

// `message` about the field the user knows as `caption`, naming it first ("\"PLU Code\":
// Value must be ...") unless it names it already ("Halo value must be ...").
QString namingField(const QString& caption, const QString& message);

// Tells the user why `table` refused a post on `screen`: an error box with `message`, each
// column of the table it names given as the screen shows it. Every screen's post-error
// handler says it this way, whatever words it chooses.
void showRefusal(const QWidget* screen, const DataTable& table, const QString& message);

}  // namespace kit
