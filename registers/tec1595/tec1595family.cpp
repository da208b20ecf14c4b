#include "registers/tec1595/tec1595family.h"

#include "engine/ecrregistry.h"
#include "registers/tec1595/files/dept.h"
#include "registers/tec1595/files/names.h"
#include "registers/tec1595/files/plu.h"
#include "registers/tec1595/reports/deptreports.h"
#include "registers/tec1595/reports/plureports.h"
#include "registers/tec1595/tecrtec1595.h"
#include "registers/tec/tecfamily.h"

void RegisterTec1595Family()
{
    EcrModels().addModel<tEcrTEC1595, tEcrMaintTEC1595>(kTecMfg, 0, 0, 1);
    EcrPrgClasses().add<tEcrPrgTEC1595Dept>();
    EcrPrgClasses().add<tEcrPrgTEC1595DeptPresetPrice>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLU>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUChangesOnly>();
    EcrPrgClasses().add<tEcrPrgTEC1595Group>();
    EcrPrgClasses().add<tEcrPrgTEC1595MajorGroupName>();
    EcrPrgClasses().add<tEcrPrgTEC1595PLUGroupName>();
    EcrPrgClasses().add<tEcrPrgTEC1595StoreMsg>();
    EcrPrgClasses().add<tEcrPrgTEC1595Salesperson>();
    EcrRptClasses().add<tEcrRptTEC1595Dept>();
    EcrRptClasses().add<tEcrRptTEC1595Group>();
    EcrRptClasses().add<tEcrRptTEC1595PLUGroup>();
    EcrRptClasses().add<tEcrRptTEC1595PLU>();
    EcrRptClasses().add<tEcrRptTEC1595PLUByDept>();
}
