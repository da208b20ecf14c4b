/*
 * Checks a test PLU table row by row, showing the first bad row in the grid, and fills the
 * auto-key lists by ROM version.
 */
#include "shell/maint/testing/testscreens.h"

#include "shell/kit/dbgrid.h"
#include "shell/maint/pluerrors.h"

namespace maint::testing {

bool TfrmTestPLU::DataCheck()
{
    ++checks;
    std::unique_ptr<EPLUException> bad;
    tblToUse.disableControls();
    // Rows a filter was hiding are checked too; the filter is not set again afterwards.
    tblToUse.clearFilter();
    for (bool more = tblToUse.first(); more; more = tblToUse.next()) {
        const double code = tblToUse.value(QStringLiteral("PLUCode")).toDouble();
        const int type = tblToUse.value(QStringLiteral("Type")).toInt();
        // A row wrong in both ways reports its code alone: code 0 with type 9 gives the range
        // error.
        if (code < 1 || code > 999999)
            bad = std::make_unique<ERangeInvalid>(tblToUse, QStringLiteral("PLUCode"), QStringLiteral("1 to 999999"));
        else if (type < 0 || type > 3)
            bad = std::make_unique<ETypeInvalid>(tblToUse, QStringLiteral("Type"), QStringLiteral("PLU"));
        if (bad)
            break;   // the table stays on the bad row
    }
    tblToUse.enableControls();
    if (bad) {
        bad->ShowInGrid(grdData, &tblToUse);
        return false;
    }
    return !FindDuplicates();
}

void TfrmTestAutoKey::FormShow()
{
    TfrmBaseAutoKey::FormShow();
    const QStringList names = m_rom == 2 ? GetKeyNames2A() : GetKeyNames();
    QStringList codes;
    // One code per name, so both lists keep the same length: three names give 1, 2, 3.
    for (int i = 1; i <= names.size(); ++i)
        codes << QString::number(i);
    FillKeyLists(names, codes);
}

}  // namespace maint::testing
