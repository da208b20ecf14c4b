#pragma once
// The Sam4s 7000 screens of the files PLUs and keys refer to:
//   "PLU Status Group"  the group's fields on two pages, its tare and mix-and-match links
//                       picked from those files' rows ("N/A" stores 0); at most 9,999 groups
//   "Tare Table"        the register's 20 tare weights (numbered by place, so none is added
//                       or deleted here)
//   "Mix and Match"     the offers in a grid, a new one numbered after the last; at most 250
//   "NLU"               the code behind each NLU key: a PLU code, or a WLU stored as
//                       WLU x 10^10 + the NLU's number; whether the key is a PLU or a WLU key
//                       is read from, and after a post written to, the machine's keyboard.
//                       The code box writes only a code the user typed (a code stored for a
//                       key of neither kind is shown and kept whole); a code it refuses holds
//                       the record however it is left; ✗ and Esc give back the choice of
//                       PLU or WLU with what it changed
// A row past the limit is not added, without a message.
#include "shell/maint/tfrmbasemaintgrid.h"
#include "shell/maint/tfrmbasemaintgriddetail.h"
#include "shell/maint/tfrmbasemaintgriddetailtc.h"

#include <QVariant>
#include <memory>
#include <optional>

class QLabel;
class tEcrPrgSam4s7000Keyboard;
class QLineEdit;
class QRadioButton;
namespace platform { class Table; }
namespace kit {
class DbComboBox;
class DbEdit;
}  // namespace kit

class TfrmEcrPrgSam4s7000PLUStatusGroup : public TfrmBaseMaintGridDetailTC {
    Q_OBJECT
public:
    static constexpr int kMaxGroups = 9999;

    TfrmEcrPrgSam4s7000PLUStatusGroup(QWidget* Owner, QWidget* HostPanel);

    QWidget* pnlPage1;
    QWidget* pnlPage2;
    kit::DbComboBox* cboTare;
    kit::DbComboBox* cboMixMatch;
    kit::DbEdit* edtColorKV;

    void FormShow() override;
    virtual void tcPagesChange();
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;

private:
    // "N/A<TAB>0" and a row a tare or offer; only "N/A" (after `failure`) when it cannot be read.
    static QStringList lookupItems(const char* className, const char* keyField, const char* shownField,
                                   const QString& failure);
};

class TfrmEcrPrgSam4s7000TareTable : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSam4s7000TareTable(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSam4s7000MixMatch : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    static constexpr int kMaxOffers = 250;

    TfrmEcrPrgSam4s7000MixMatch(QWidget* Owner, QWidget* HostPanel);
    void FormShow() override;
    void tblToUseNewRecord(kit::DataTable& DataSet) override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSam4s7000NLU : public TfrmBaseMaintGridDetail {
    Q_OBJECT
public:
    static constexpr qint64 kWluFactor = 10'000'000'000;
    static constexpr int kCodeDigits = 14;   // what the register's record holds
    static constexpr int kWluDigits = 3;

    TfrmEcrPrgSam4s7000NLU(QWidget* Owner, QWidget* HostPanel);
    ~TfrmEcrPrgSam4s7000NLU() override;

    kit::DbEdit* edtNumber;
    QLabel* lblPLUWLU;
    QLineEdit* edtCode;
    QRadioButton* btnPLU;
    QRadioButton* btnWLU;
    QRadioButton* btnNA;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    // A code typed and not yet taken is taken here, or refused with the record kept.
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The buttons from the NLU's key and the box from the code; nothing in the row changes.
    virtual void tblToUseAfterScroll();
    // The user chose "PLU" or "WLU": the code re-coded for that choice.
    virtual void btnPLUClick();
    // The code typed into the row.
    virtual void edtCodeExit();
    // The NLU's key marked a PLU or WLU key (left alone for "N/A" or a key not in the keyboard).
    virtual void tblToUseAfterPost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Choice { Plu, Wlu, NA };
    Choice choice() const;
    void showChoice(Choice c);
    void showLabel();
    void showCode();
    // The code typed as the row stores it, or the refusal in words.
    struct Typed {
        QVariant value;
        QString refusal;
    };
    Typed typedCode() const;
    // Esc in a button: the choice made since the row was shown, and what it changed, given back.
    bool giveBackChoice();
    // Esc in the code box: what it shows and wrote given back from the stored row.
    bool giveBackCode();
    // The keyboard row of the current NLU's key, current in m_keyboard; false when none.
    bool findKey();

    std::unique_ptr<tEcrPrgSam4s7000Keyboard> m_keyboardFile;   // the machine's model's keyboard
    std::unique_ptr<platform::Table> m_keyboard;                // its table, when it has one
    bool m_scrolling = false;                      // the screen sets the buttons
    Choice m_shownChoice = Choice::NA;             // the buttons as the row was shown
    // The code before the first click on a button since the row was shown.
    std::optional<QVariant> m_codeBeforeChoice;
    // The code before the first key typed into the box since the row was shown.
    std::optional<QVariant> m_codeBeforeTyping;
};
