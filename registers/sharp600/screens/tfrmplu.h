#pragma once
// The PLU screen of the Sharp 600 and 700 ("PLU/UPC" and "Dynamic UPC"): every PLU in a grid
// over two pages of its settings and the four inventory pages; departments, mix-and-match,
// link, tare and condiment tables chosen by name from the model's own tables; a new row
// numbered after the highest code and index in the table; values checked as the user
// leaves their edits and corrected before each post; "Tools" with "Mass Update", "Mass
// Create" and "Verify", and the data check that must pass before the screen closes after a
// change.
#include "platform/text/numberreading.h"
#include "shell/maint/tfrmbaseplu.h"

#include <optional>
#include <set>

class TfrmInvtItems;
namespace platform {
class Table;
}
namespace kit {
class DbCheckBox;
}

class TfrmEcrPrgSharp600PLU : public TfrmBasePLU {
    Q_OBJECT
public:
    TfrmEcrPrgSharp600PLU(QWidget* Owner, QWidget* HostPanel);

    // --- components -------------------------------------------------------------------------
    QWidget* pnlPage1;                    // "Polling Page 2"
    kit::DbComboBox* cbPluType;           // "Type": PLU, EAN 13, EAN 8, UPC A, UPC E
    kit::DbComboBox* cbSign;
    kit::DbComboBox* cbDepartment;        // look-ups: "Description<TAB>key"
    kit::DbComboBox* cbMixMatchTable;
    kit::DbComboBox* cbTareTable;
    kit::DbComboBox* cbSetLinkPLUTable;
    kit::DbComboBox* cbCondimentTable;
    kit::DbComboBox* cbEntryType;
    kit::DbComboBox* cbPriceShift;
    kit::DbComboBox* cbMenuType;
    kit::DbEdit* edtCouponPlu;
    kit::DbEdit* edtPriorityGroup;
    kit::DbEdit* edtAgeLimit;
    kit::DbEdit* edtCommissionGrp;
    QList<kit::DbEdit*> edtGroups;        // Group1 .. Group3
    QList<kit::DbEdit*> edtKPs;           // OutputKP1 .. OutputKP3
    kit::DbCheckBox* cbxRecordDelete;
    TfrmInvtItems* InvtItems = nullptr;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void LoadInventory();
    void tcPagesChange(int index);
    void cbPluTypeChange();
    void cbDepartmentDropDown();
    void cbMixMatchTableDropDown();
    void cbSetLinkTableDropDown();
    void MassCreate1Click() override;
    bool DataCheck() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void tblToUsePostError(kit::DataTable& DataSet, const platform::TableError& E) override;

    // The code typed as the user leaves the type (false after it said why): a code of the
    // type chosen. The boxes take what the file's limits and its check of the row take
    // (tEcrPrgSharp600::NumberLimits, the code's digits by its type), read as every bound
    // box is.
    bool cbPluTypeExit();

    // The column the code is kept in: "TemplateCode" for a template table, else "PLUCode".
    QString CodeColumn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    std::span<const PluFieldRule> Rules() const override;
    std::unique_ptr<EPLUException> CheckRow() override;
    bool TakesTemplateColumn(const QString& column) const override;
    void FillMassCreatedRow(qint64 code) override;

private:
    // The codes of `type`: 1 to the type's highest; nothing for a code in no known layout (-1).
    static std::optional<platform::NumberRule> codeRule(int type);
    // The code box's text as a code of `type`; false after it said why. An empty box passes.
    bool codeFitsType(int type);
    static double nextFreeCode(platform::Table& table, int type, qint64 highest);
    void namesFollowCode();
    void fillLookups();
    void addPriceLevels();
    void pickInto(const QString& table, const QString& field);
    // The values the register's record cannot take, set to what it can, each said first.
    void correctRow(kit::DataTable& table);
    // The corrected fields for the table's current opening (invalid where the table lacks
    // one), looked up again only when the table was opened since: a mass update posts
    // thousands of rows.
    const std::vector<platform::Table::Field>& correctedFields(kit::DataTable& table);

    std::vector<platform::Table::Field> m_correctedFields;
    std::set<qint64> m_namedCodes;   // the codes a new record's default names were made for
    bool m_namesFollowing = false;
    QString m_deptTable;
    QString m_mixTable;
    QString m_linkTable;
};
