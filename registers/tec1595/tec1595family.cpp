/*
 * Enters the TEC 1595 in the program's shared registries: the model under its maker, the
 * programming files in one class registry and the reports in another. RegisterTec1595Family is the
 * single entry point and calls the two smaller functions itself, so a caller needs no other call
 * from here. The model finds its files and reports by class name, and a class left out of these
 * lists gives no object. Places in the model's own lists do not depend on the order used here.
 */
#include "registers/tec1595/tec1595family.h"

#include "engine/ecrregistry.h"
#include "registers/tec1595/programming/cashiers.h"
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/fcrounding.h"
#include "registers/tec1595/programming/keys.h"
#include "registers/tec1595/programming/limits.h"
#include "registers/tec1595/programming/messages.h"
#include "registers/tec1595/programming/misc.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/reports/deptreports.h"
#include "registers/tec1595/reports/plureports.h"
#include "registers/tec1595/reports/financialreports.h"
#include "registers/tec1595/reports/hourlyreports.h"
#include "registers/tec1595/reports/mediareports.h"
#include "registers/tec1595/programming/plulinks.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/programming/rates.h"
#include "registers/tec1595/programming/reporttext.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/programming/terminals.h"
#include "registers/tec1595/tecrtec1595.h"
#include "registers/tec/tecfamily.h"

void RegisterTec1595Family()
{
    // Model 0 with ROM versions 0 to 1; asking for version 2 gives no model. The second class is
    // the one handed out when the maintenance form of the model is asked for.
    EcrModels().addModel<tEcrTEC1595, tEcrMaintTEC1595>(kTecMfg, 0, 0, 1);
    RegisterTec1595TextAndCashierFiles();
    RegisterTec1595FinancialAndMediaReports();
    EcrPrgClasses().add<tEcrPrgTEC1595Dept>();
    EcrPrgClasses().add<tEcrPrgTEC1595DeptPresetPrice>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLU>();
    // A file of its own in the model's list, but the register applies its records to the PLU file.
    EcrPrgClasses().add<tEcrPrgTEC1595PLUChangesOnly>();
    EcrPrgClasses().add<tEcrPrgTEC1595Group>();
    EcrPrgClasses().add<tEcrPrgTEC1595MajorGroupName>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUGroupName>();
    EcrPrgClasses().add<tEcrPrgTEC1595StoreMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595Salesperson>();
    // Reports go to EcrRptClasses and files to EcrPrgClasses; a class added to the wrong one would
    // not be found by the list that names it.
    EcrRptClasses().add<tEcrRptTEC1595Dept>();
    EcrRptClasses().add<tEcrRptTEC1595Group>();
    EcrRptClasses().add<tEcrRptTEC1595PLUGroup>();
    EcrRptClasses().add<tEcrRptTEC1595PLU>();
    EcrRptClasses().add<tEcrRptTEC1595PLUByDept>();
    // The table class behind the option files: the nine classes from the age limit to the tare
    // weights each fill their own columns of its one row.
    EcrPrgClasses().add<tEcrPrgTEC1595Miscellaneous>();
    EcrPrgClasses().add<tEcrPrgTEC1595AgeLimit>();
    EcrPrgClasses().add<tEcrPrgTEC1595CanadianExTax>();
    EcrPrgClasses().add<tEcrPrgTEC1595DateTime>();
    EcrPrgClasses().add<tEcrPrgTEC1595DrawerWarningTime>();
    EcrPrgClasses().add<tEcrPrgTEC1595EFTInfo>();
    EcrPrgClasses().add<tEcrPrgTEC1595EndorsementMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595ListingCap>();
    EcrPrgClasses().add<tEcrPrgTEC1595LANSocket>();
    EcrPrgClasses().add<tEcrPrgTEC1595TareGenWt>();
    EcrPrgClasses().add<tEcrPrgTEC1595NegAmtLimit>();
    EcrPrgClasses().add<tEcrPrgTEC1595MediaPickUp>();
    EcrPrgClasses().add<tEcrPrgTEC1595EFTKeyStatus>();
    EcrPrgClasses().add<tEcrPrgTEC1595BarcodeFlag>();
    EcrPrgClasses().add<tEcrPrgTEC1595HourlyReport>();
    EcrPrgClasses().add<tEcrPrgTEC1595FCRounding1>();
    EcrPrgClasses().add<tEcrPrgTEC1595FCRounding2>();
    // The sale and the template are neither sent nor saved themselves, yet they need their classes
    // for maintenance; a running sale reaches the register through the PLU send.
    EcrPrgClasses().add<tEcrPrgTEC1595PLUSale>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUTemplate>();
    EcrPrgClasses().add<tEcrPrgTEC1595LinkPLU>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUPreset1>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUPrice>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUDiscMarkup>();
    EcrPrgClasses().add<tEcrPrgTEC1595PrintLineItem>();
    EcrPrgClasses().add<tEcrPrgTEC1595ReadResetReport>();
    EcrPrgClasses().add<tEcrPrgTEC1595ReportItemPrint>();
    EcrPrgClasses().add<tEcrPrgTEC1595FunctionKeys>();
    EcrPrgClasses().add<tEcrPrgTEC1595KeyStatus>();
    EcrPrgClasses().add<tEcrPrgTEC1595SystemOptions>();
    // the installation: keyboard, terminals, memory, rates
    EcrPrgClasses().add<tEcrPrgTEC1595SFKC>();
    // Its active flags decide which terminals a send offers, so the sends of the other files
    // depend on it.
    EcrPrgClasses().add<tEcrPrgTEC1595TermConnectTbl>();
    EcrPrgClasses().add<tEcrPrgTEC1595RamAllocations>();
    EcrPrgClasses().add<tEcrPrgTEC1595PercentRate>();
}

// Called from RegisterTec1595Family, so these files are there as soon as the family is.
void RegisterTec1595TextAndCashierFiles()
{
    EcrPrgClasses().add<tEcrPrgTEC1595CommentMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595CreditCardName>();
    EcrPrgClasses().add<tEcrPrgTEC1595DisplayName>();
    EcrPrgClasses().add<tEcrPrgTEC1595DisplayMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595ErrorMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595FinancialMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595Cashier>();
    EcrPrgClasses().add<tEcrPrgTEC1595CheckTrack>();
    EcrPrgClasses().add<tEcrPrgTEC1595CreditCardNeg>();
}

void RegisterTec1595FinancialAndMediaReports()
{
    // The cashier and check track names occur among the files as well; the tEcrPrg and tEcrRpt
    // prefixes and the separate registries keep them apart.
    EcrRptClasses().add<tEcrRptTEC1595Financial>();
    EcrRptClasses().add<tEcrRptTEC1595Cashier>();
    EcrRptClasses().add<tEcrRptTEC1595SalesPerson>();
    EcrRptClasses().add<tEcrRptTEC1595MediaSales>();
    EcrRptClasses().add<tEcrRptTEC1595AllMedia>();
    EcrRptClasses().add<tEcrRptTEC1595CreditCard>();
    EcrRptClasses().add<tEcrRptTEC1595Hourly>();
    EcrRptClasses().add<tEcrRptTEC1595CheckTrack>();
}
