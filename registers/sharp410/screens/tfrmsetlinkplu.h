#pragma once
// The Sharp 410's (and 420's) set PLU and link PLU screens: the entries in the grid, the
// current one in the detail panel, each PLU in a box whose button picks it from the
// machine's PLU table of the file's ROM. On the set PLU screen a label beside each box shows
// the chosen PLU's description, or "Not Found" when the PLU table has no such code (the code
// stays and is sent); the link PLU boxes show the description themselves. On the second ROM
// the pick offers plain PLUs only (type 0): the register takes the code without its
// code-type prefix there. A row the register cannot hold is refused at the post.
#include "shell/maint/pluboxes.h"
#include "shell/maint/tfrmbasesmall.h"

class QLabel;

// The PLU class of the ROM and model of CurrentEcrPrg (a set or link PLU file):
// "tEcrPrgSharp410PLU", "...PLU2A", or the Sharp 420's.
QString Sharp410PluClassOfFile();

class TfrmEcrPrgSharp410SetPLU : public TfrmBaseMaintGridDetail, protected PluBoxes {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410SetPLU(QWidget* Owner, QWidget* HostPanel);

    kit::DbEdit* edtNumber;
    kit::DbComboBox* cbxPLUCode;
    QLabel* lblPLU;
    QList<kit::DbComboBox*> cbxTiedPLU;   // cbxTiedPLU1 .. cbxTiedPLU10
    QList<QLabel*> lblDescription;        // lblDescription1 .. lblDescription10

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // The pick of drop-down `box` (cbxPLUCode or a tied PLU's).
    void cbxPLUCodeClick(kit::DbComboBox* box);
    // Each label: the description of its box's PLU, "Not Found", or empty without a code.
    void ShowDescriptions();

private:
    QList<std::pair<kit::DbComboBox*, QLabel*>> boxesAndLabels() const;
};

class TfrmEcrPrgSharp420SetPLU : public TfrmEcrPrgSharp410SetPLU {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410SetPLU::TfrmEcrPrgSharp410SetPLU;
};

class TfrmEcrPrgSharp410LinkPLU : public TfrmBaseLinkPLU, protected PluBoxes {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410LinkPLU(QWidget* Owner, QWidget* HostPanel);

    kit::DbComboBox* cbxPLUCode;

    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    void cbxLinkPLU1Click(kit::DbComboBox* box);
    // cbxPLUCode, then cbxLinkPLU1 .. cbxLinkPLU5.
    QList<kit::DbComboBox*> pluBoxes() const;
};

class TfrmEcrPrgSharp420LinkPLU : public TfrmEcrPrgSharp410LinkPLU {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410LinkPLU::TfrmEcrPrgSharp410LinkPLU;
};
