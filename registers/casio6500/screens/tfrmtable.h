#pragma once
// A Casio 6500 file with no screen of its own, shown as its table: every column in the grid,
// the file's default table when it is empty (for a file that makes one), each new row with
// the file's defaults (for a file whose defaults fill one row), and a row the register could
// not hold refused at the post with the file's reason. The register takes none of these files from
// the PC, so this is where a user keeps and looks at them.
#include "shell/maint/tfrmbasemaintgrid.h"

class TfrmEcrPrgCasio6500Table : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgCasio6500Table(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};
