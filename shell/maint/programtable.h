#pragma once
// How a programming screen reaches the table of the file it edits (CurrentEcrPrg's): the
// table pointed at and brought up to date, the file's default rows when it has none, and a
// row the register cannot hold refused before it is posted.
#include "platform/text/numberreading.h"
#include "shell/kit/datatable.h"

#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class tEcrPrg;

// Points `table` (closed) at CurrentEcrPrg's table in the Polling data folder, created or
// brought up to date from its definitions. Throws platform::TableError when it cannot be.
void PointAtProgramTable(kit::DataTable& table);
// CurrentEcrPrg's default rows into `table` (open) when it has none, and the first row shown.
void InsertDefaultsWhenEmpty(kit::DataTable& table);
// CurrentEcrPrg's default rows that `table` (open) does not hold yet, told by the primary
// key, added in one transaction without the table's new-row hook; a table without a primary
// key gets them only when it is empty. Rows already there stay as they are, so a table
// holding some of the numbered rows is completed instead of failing on the first key it
// holds. Leaves the table on its first row.
void InsertMissingDefaults(kit::DataTable& table);
// CurrentEcrPrg's defaults into `table` (open) while it holds fewer rows than `threshold`
// (the file's defaults then add what the table lacks), and the first row shown.
void InsertDefaultsBelow(kit::DataTable& table, int threshold);
// platform::TableError (BadValue) with CurrentEcrPrg's reason when the row being posted
// cannot go to the register.
void RefuseRowTheRegisterCannotHold(kit::DataTable& table);
// The same with `prg`'s reason, for a screen's second table of another file.
void RefuseRowTheRegisterCannotHold(kit::DataTable& table, tEcrPrg& prg);

// What is typed into `table`'s boxes and cells (the table of CurrentEcrPrg's file) is read
// against the register's record as the box or cell is left: a number by its field's range and
// decimals (tEcrPrg::TypedNumberRule), then what the post's check of the row
// (RefuseRowTheRegisterCannotHold) refuses of the field (a price typed to the tenth of a
// cent): the refusal comes before a page is turned or a row left, not only at the check mark.
// The table's post refuses the same of each field a box of `screen` shows that the edit
// changed, after the screen's own check (a screen whose post checks nothing of the register's
// record refuses it too): the value written, box and record show the same.
void RefuseAsLeftWhatTheRegisterCannotHold(QWidget* screen, kit::DataTable& table);
// The same for `table`, a screen's second table of another file than CurrentEcrPrg's (an
// employee's shifts): `file` gives that file's object, held by the screen, while it shows it.
void RefuseAsLeftWhatTheRegisterCannotHold(QWidget* screen, kit::DataTable& table, std::function<tEcrPrg*()> file);
// The rule a number typed for `field` of `table` (a table of `screen`) is read by, whichever of
// its records it goes into: the column's, the register's record's range and decimals where the
// table is CurrentEcrPrg's file, and the own rule of each box of `screen` showing the field (its
// picture, a spin box's range). Nothing for a field that holds no number.
std::optional<platform::NumberRule> FieldNumberRule(const QWidget* screen, kit::DataTable& table, const QString& field);
// Why the register's record cannot hold `held` (a box's value) in `field` of `table`'s row
// being edited, as RefuseRowTheRegisterCannotHold would say it of that field, or of another
// field whose rule names this one and that `held` breaks (an entry type that needs a PLU);
// empty when it can, or when the field goes to no register (a file never sent, a table of
// no file).
QString RegisterRefusalOf(kit::DataTable& table, const QString& field, const QVariant& held);

// A table's refuseInsert on a screen whose register holds `most` rows: a new record past
// them is refused with `refusal` before the record being edited is posted, so that edit stays
// open for the user to keep or drop.
void RefuseRecordPast(kit::DataTable& table, int most, const QString& refusal);

// The name of the table of programming class `className` for the machine CurrentEcrPrg
// belongs to, created or brought up to date in the Polling data folder. Throws when the
// program has no such class or the table cannot be made.
QString PrepareProgramTable(const QString& className);

// A drop-down's items over another file of the machine CurrentEcrPrg belongs to: one
// "<shownField><TAB><keyField>" a row of the table of programming class `className`
// (created or brought up to date first, so a missing table gives no items), and that
// table's name. Throws when the program has no such class or the table cannot be made.
struct ProgramLookup {
    QString tableName;
    QStringList items;
};
ProgramLookup ReadProgramLookup(const QString& className, const QString& keyField,
                                const QString& shownField = QStringLiteral("Description"));

// What the table's bound controls do while a batch is written: wait for its end, then told
// once that everything may have changed (many rows; a grid's selection goes with it), or
// follow each row (a few rows of a selection the user goes on working with).
enum class BatchControls { WaitForTheEnd, FollowEachRow };
// Runs `work` on `table` in one transaction: a failure undoes every change, puts the table
// back as it was, on the record it stood on, and gives false (with its reason in `why`).
bool AllOrNothing(kit::DataTable& table, const std::function<void()>& work, QString* why = nullptr,
                  BatchControls controls = BatchControls::WaitForTheEnd);
// The same for a batch of rows a user's command writes at once (one sync of the disk, not one
// a row): a failure is told once, after the rollback, in a box saying "<what> were left as
// they were: <why>" (the table's own refusal box held back while the write is open).
bool AllOrNothingTold(kit::DataTable& table, const std::function<void()>& work, const QString& what,
                      BatchControls controls = BatchControls::WaitForTheEnd);
// The rows `rowIds` of `table` that a user's command deletes at once (a selection), in one
// write (kit::DataTable::removeRows) under a progress window of `caption` and `text` that
// steps a row: a failure is told once, after the rollback and with the window gone, in a box
// saying "<what> were left as they were: <why>". False when none went for it.
bool RemoveRowsTold(kit::DataTable& table, const QList<qint64>& rowIds, const QString& what, const QString& caption,
                    const QString& text);
