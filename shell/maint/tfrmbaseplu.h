#pragma once
// The base of every register family's PLU and PLU template screens: "PLU Code",
// "Description", "Price" and three classes picked from the shared class table ("Class.dat"),
// the modification stamp, a search for duplicated PLU codes, and a data check that runs
// when the screen is closed after a post and keeps the screen open when it fails.
//
// Deriving: a family's screen sets tblToUse and its grid columns, and implements DataCheck:
// it looks at every row, reports the first bad value through one of the PLU errors
// (pluerrors.h: ShowInGrid, with the table left on that row) and returns false, or calls
// FindDuplicates when every value is good. A family's "Verify" that passed sets Unchanged,
// so closing right after it checks nothing again.

#include "shell/maint/pluerrors.h"
#include "shell/maint/tfrmbasemaintgriddetailtc.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAction;
class TfrmInvtItems;

namespace kit {
class DbComboBox;
class DbEdit;
struct Bookmark;
struct GridColumn;
}  // namespace kit

// One test of a PLU (or template) row: a range (TypeRange reports the value as no valid
// code, with the range text as the type), a Boolean that must be set, or a value that must
// not be negative. An empty value fails every test.
struct PluFieldRule {
    enum Kind { Range, Bool, NotNegative, TypeRange };
    const char* field;
    Kind kind;
    double low = 0;
    double high = 0;
    const char* rangeText = nullptr;
};

// The highest PLU code of code type `type` (0 PLU, 1 EAN 13, 2 EAN 8, 3 UPC A, 4 UPC E) as
// the screens check a typed code (UPC A: thirteen digits); 0 for any other type.
qint64 HighestPluCode(int type);

// "Class.dat" once a PLU screen has opened the class table in this run; empty before.
extern QString ClassTableName;

class TfrmBasePLU : public TfrmBaseMaintGridDetailTC {
    Q_OBJECT
public:
    TfrmBasePLU(QWidget* Owner, QWidget* HostPanel);

    // A screen over a PLU template table rather than the register's PLU table; the close's
    // data check then follows its own setting.
    virtual bool IsTemplateTable() const { return false; }

    // --- components -------------------------------------------------------------------------
    QWidget* pnlPage0;          // in tcPages
    kit::DbEdit* edtPLUCode;    // "PLU Code"
    kit::DbEdit* edtDescription;
    kit::DbEdit* edtPrice1;     // "Price"
    kit::DbComboBox* cbClass1;  // "Class 1" .. "Class 3" on UserGroup1 .. UserGroup3:
    kit::DbComboBox* cbClass2;  //   "Description<TAB>ClassNumber", sorted; the button
    kit::DbComboBox* cbClass3;  //   opens the class table's browser
    kit::DataTable tblClass;

    // True from each show until the first post that writes a row; the close checks the data
    // only when false.
    bool Unchanged = true;

    // True when every PLU row is valid; false once the bad row or the duplicates are shown.
    virtual bool DataCheck() = 0;
    // The Tools menu's commands (once AddToolsMenu made them).
    QAction* MassUpdate1 = nullptr;
    QAction* MassCreate1 = nullptr;
    QAction* Verify1 = nullptr;
    // "Mass Create": the family's own, through MassCreateFrom.
    virtual void MassCreate1Click() {}
    // "Verify": the data check on demand; passed, closing checks nothing until the next post.
    virtual void Verify1Click();
    // "Mass Update": one field of the rows selected in the grid (one row or more), all of them
    // or none; a value the field's box would refuse is refused in the dialog, which stays.
    void MassUpdate1Click();

    // Shows only the duplicated PLUs (same code, and same type where the table is indexed by
    // type) after saying so; true when there were any. The table goes to its first row.
    virtual bool FindDuplicates();

    kit::DbComboBox* classBox(int n) const;   // 1..3
    // The description of the class stored in "UserGroup<n>": empty when no class has it.
    QString groupDescription(int n) const;

    // --- handlers ---------------------------------------------------------------------------
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    virtual void dsToUseStateChange();
    virtual void cbClass1DropDown(kit::DbComboBox* Sender);
    virtual void cbClassExit(int n);
    virtual void grdDataColExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- the data check and the tools the register families share ------------------------------
    // "Tools" with "Mass Update", "Mass Create" and the check (`verifyCaption`).
    void AddToolsMenu(const QString& verifyCaption);
    // The same under a register's own captions for the three.
    void AddToolsMenu(const QString& massUpdateCaption, const QString& massCreateCaption, const QString& verifyCaption);
    // The tests of a row, in order; a check stops at the first failing one.
    virtual std::span<const PluFieldRule> Rules() const { return {}; }
    // The first failing test of the current row (null: the row is good): Rules() unless a
    // screen tests more.
    virtual std::unique_ptr<EPLUException> CheckRow() { return CheckRules(Rules()); }
    std::unique_ptr<EPLUException> CheckRules(std::span<const PluFieldRule> rules);
    // The row's code against the highest of its type; a type outside 0 to 4 is left to the
    // type's own rule.
    std::unique_ptr<EPLUException> CheckCodeForType();
    // Whether the check brings the class descriptions up to date first (PLU tables).
    virtual bool RefreshesClasses() const { return true; }
    // Whether a passed check goes on to the duplicate search (tables keyed by PLU code).
    virtual bool SearchesDuplicates() const { return true; }
    // Every row the table shows, in its order, through CheckRow (the class descriptions
    // written first, only where they differ); the first bad value shown in the grid and
    // false, else the duplicate search.
    bool CheckEveryRow();

    // "Mass Create" from a template of programming class `templateClass`: one PLU a free
    // code, in one transaction; the codes in use are skipped and named at the end. A refused
    // PLU (the file held by another program) creates none, told in the table's own words.
    void MassCreateFrom(const QString& templateClass);
    // A template's settings over the PLUs of a run of codes that exist, in one transaction
    // (the codes without a PLU are skipped; none is made); `fill` then gives each row what
    // the register's screen adds. A refused row is told in the table's own words.
    void UpdateFromTemplate(const QString& templateClass, const std::function<void(qint64 code)>& fill);
    // Whether Mass Create copies the template's `column` (default: all but the template's
    // code and its stamps).
    virtual bool TakesTemplateColumn(const QString& column) const;
    // The new row of `code` after the template's settings are in (default: nothing more).
    virtual void FillMassCreatedRow(qint64 code);
    // Where Mass Create's run of codes starts when the register numbers it rather than the
    // user ("Start Code" then shows "N/A"); nothing: the user types it.
    virtual std::optional<qint64> MassCreateStart() { return std::nullopt; }
    // Whether Mass Create is making the new row: it gives the row its code (and what
    // FillMassCreatedRow adds), so a screen numbering a new row need not ask the table.
    bool MassCreating() const { return m_massCreating; }

    // A screen over a template table: the code edit bound to "TemplateCode" under "Template
    // Number", and `afterDelete` run after each delete.
    void BindTemplateCode(std::function<void()> afterDelete);
    // The code after the last template of the table in its order; 1 when it has none.
    int NextTemplateNumber();

    // The grid's columns of `order` the table has: "Template Number", "Class <n>" and
    // "Class <n> Description" (shown only) titled so, `checkBoxes` shown as check boxes.
    QList<kit::GridColumn> PluGridColumns(std::span<const char* const> order, std::span<const char* const> checkBoxes) const;

    // Page `index` of two polling pages (pnlPage0, `secondPage`) and from the third on the
    // inventory view's pages (when the screen has one).
    void ShowPollingPage(int index, QWidget* secondPage, TfrmInvtItems* inventory);

    // Runs `work` on the table in one transaction with the controls held: a refused row
    // undoes every row before it, and the grid shows the table as it was. False then, with
    // the refusal's own words in `why`.
    bool AllOrNothing(const std::function<void()>& work, QString* why = nullptr);

private:
    // The template chosen in "PLU Mass Create" from the table of `templateClass`: its settings
    // by column (TakesTemplateColumn) and the run of codes. Nothing when there is no template
    // table or template (each said) or the user cancelled.
    struct TemplateRun {
        QList<QPair<QString, QVariant>> settings;
        qint64 start = 0;
        int count = 0;
    };
    std::optional<TemplateRun> chooseTemplateRun(const QString& templateClass);
    // The check's refresh of the class descriptions posts the row with the stamp it had: the
    // descriptions are the PC's own, no change the register must be sent again.
    void refreshClassesOfCheckedRow();
    bool m_keepStamp = false;
    bool m_massCreating = false;
    QVariant m_keptStamp;
    bool applyMassUpdate(const QList<kit::Bookmark>& rows, const QString& field, int unit, const QString& text,
                         QString* why);
    void openClassTable();
    void fillClassBoxes();
    // Writes the descriptions of the three groups that differ from the stored ones; true
    // when one did.
    bool refreshGroupDescriptions(const QList<int>& groups);
};
