#pragma once
// The screens of the register's texts and device tables, Sharp 410 and 420: the operator
// messages and the slip logo lines in grids of a fixed set of rows, the currency symbols,
// the barcode reader settings and the kitchen printer settings on one-row screens. Each
// refuses at post what the register cannot hold, with the file's own message.
#include "registers/sharp410/screens/tfrmfileallocations.h"
#include "shell/maint/tfrmbaselogo.h"
#include "shell/maint/tfrmbasemaintgrid.h"

namespace kit {
class DbCheckBox;
class DbEdit;
class DbRadioGroup;
}

class TfrmEcrPrgSharp410MessageText : public TfrmBaseMaintGrid {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410MessageText(QWidget* Owner, QWidget* HostPanel);
    // The register's own messages when the table is empty; the number takes two digits.
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420MessageText : public TfrmEcrPrgSharp410MessageText {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410MessageText::TfrmEcrPrgSharp410MessageText;
};

class TfrmEcrPrgSharp410CurrencyText : public TfrmSharp410OneRow {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410CurrencyText(QWidget* Owner, QWidget* HostPanel);
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    kit::DbEdit* edtDomesticCurr;   // "Domestic Currency Symbol"
    QList<kit::DbEdit*> edtEXCurr;  // "EX1 Currency Symbol" .. "EX4 Currency Symbol"
};

class TfrmEcrPrgSharp420CurrencyText : public TfrmEcrPrgSharp410CurrencyText {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410CurrencyText::TfrmEcrPrgSharp410CurrencyText;
};

// The six lines are edited in place: no row is added or deleted here.
class TfrmEcrPrgSharp410SlipLogoText : public TfrmBaseLogo {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410SlipLogoText(QWidget* Owner, QWidget* HostPanel);
    int GetMaxRecords() override { return 6; }
    void FormShow() override;
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
};

class TfrmEcrPrgSharp420SlipLogoText : public TfrmEcrPrgSharp410SlipLogoText {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410SlipLogoText::TfrmEcrPrgSharp410SlipLogoText;
};

class TfrmEcrPrgSharp410BarcodeTable : public TfrmSharp410OneRow {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410BarcodeTable(QWidget* Owner, QWidget* HostPanel);
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // "Data Bit", "Parity Bit", "Stop Bit", "Baud Rate"
    kit::DbRadioGroup* rgpDataBit;
    kit::DbRadioGroup* rgpParityBit;
    kit::DbRadioGroup* rgpStopBit;
    kit::DbRadioGroup* rgpBaudRate;
};

class TfrmEcrPrgSharp420BarcodeTable : public TfrmEcrPrgSharp410BarcodeTable {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410BarcodeTable::TfrmEcrPrgSharp410BarcodeTable;
};

class TfrmEcrPrgSharp410KitchenPrinter : public TfrmSharp410OneRow {
    Q_OBJECT
public:
    TfrmEcrPrgSharp410KitchenPrinter(QWidget* Owner, QWidget* HostPanel);
    void tblToUseBeforePost(kit::DataTable& DataSet) override;
    // Each control by its field ("KP1AutoCut", "KP2Printer", "KP1Name" ...).
    QHash<QString, QWidget*> controls;
};

class TfrmEcrPrgSharp420KitchenPrinter : public TfrmEcrPrgSharp410KitchenPrinter {
    Q_OBJECT
public:
    using TfrmEcrPrgSharp410KitchenPrinter::TfrmEcrPrgSharp410KitchenPrinter;
};
