#pragma once
// Where the cursor goes when a new record begins: into its first field the user can type
// in, so keys typed straight after the insert land in the record rather than on a button
// or a grid that drops them.

class QWidget;

namespace kit {

class DataSource;

// Puts the focus into the first editable field control bound to `source` inside `scope`
// (in the order Tab walks them, on the page shown), with its text selected so typing
// replaces a default; where `scope` has no such control, into the first editable cell of
// the new row of a grid over `source`, opened for editing. A control of `source` the
// screen focused itself as the record began (the focus is no longer on `focusBefore`, where
// it was before the insert) keeps the focus. True when the focus is in the record.
bool focusNewRecord(DataSource* source, QWidget* scope, const QWidget* focusBefore);

}  // namespace kit
