#pragma once
// "Sharp 600 SRV Parameters": the one row of a Sharp 600's or 700's system options on ten
// pages, one control for every option but the PC's own BroadcastComm, grouped under the
// register's option digit ("901-B"), left column then right, the lists' values as the option
// catalogue gives them. The default row of the machine's model when the table is empty; a
// value the register cannot hold is refused at the post.
#include "shell/maint/optioncontrols.h"
#include "shell/maint/tfrmbasemainttab.h"

#include <vector>

namespace kit {
class DbComboBox;
}

class TfrmSharp600SrvParameters : public TfrmBaseMaintTab {
    Q_OBJECT
public:
    TfrmSharp600SrvParameters(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

    // The controls, page by page in record order.
    static std::vector<maint::OptionControl> Controls();

private:
    // The tax-method lists offer only what the register's one code for them carries back:
    // a change of Tax 4's or Tax 3's method moves the others to what the code keeps.
    void offerKeptTaxMethods();
    void keepTaxMethods();
    kit::DbComboBox* m_tax4 = nullptr;
    kit::DbComboBox* m_tax3 = nullptr;
    kit::DbComboBox* m_tax12 = nullptr;
};
