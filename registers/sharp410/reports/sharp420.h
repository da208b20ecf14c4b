#pragma once
// The Sharp 420's reports: the Sharp 410's, each under a class name of its own, so its polls
// keep tables of their own and name the 420's classes in AllPolls. A Sharp 410 report reads
// its machine's programming through ModelPrgClass, which gives the 420's files for a class
// of the 420: a twin changes nothing else, except where its program object differs from
// the one its Sharp 410 report names (noted at the class).
#include "registers/sharp410/reports/cashier.h"
#include "registers/sharp410/reports/daily.h"
#include "registers/sharp410/reports/dept.h"
#include "registers/sharp410/reports/hourly.h"
#include "registers/sharp410/reports/pblu.h"
#include "registers/sharp410/reports/plu.h"
#include "registers/sharp410/reports/plubydept.h"
#include "registers/sharp410/reports/trans.h"

// The declaration of the Sharp 410 report `Base` under the name `className`.
const ReportSpec* Sharp420ReportSpec(const ReportSpec& base, const char* className);

#define SHARP420_REPORT(Name, Base)                                                            \
    class Name : public Base {                                                                 \
    public:                                                                                    \
        const ReportSpec* Spec() const override                                                \
        {                                                                                      \
            static const ReportSpec* const spec = Sharp420ReportSpec(*Base::Spec(), #Name);    \
            return spec;                                                                       \
        }                                                                                      \
    }

SHARP420_REPORT(tEcrRptSharp420Cashier, tEcrRptSharp410Cashier);
SHARP420_REPORT(tEcrRptSharp420Daily, tEcrRptSharp410Daily);
SHARP420_REPORT(tEcrRptSharp420Dept, tEcrRptSharp410Dept);
SHARP420_REPORT(tEcrRptSharp420DeptZero, tEcrRptSharp410DeptZero);
SHARP420_REPORT(tEcrRptSharp420DeptTransZ, tEcrRptSharp410DeptTransZ);
SHARP420_REPORT(tEcrRptSharp420Hourly, tEcrRptSharp410Hourly);
SHARP420_REPORT(tEcrRptSharp420Hourly2A, tEcrRptSharp410Hourly2A);
SHARP420_REPORT(tEcrRptSharp420PBLU, tEcrRptSharp410PBLU);
SHARP420_REPORT(tEcrRptSharp420PBLU2A, tEcrRptSharp410PBLU2A);
SHARP420_REPORT(tEcrRptSharp420PLU, tEcrRptSharp410PLU);
SHARP420_REPORT(tEcrRptSharp420PLUPriceCat, tEcrRptSharp410PLUPriceCat);
SHARP420_REPORT(tEcrRptSharp420PLUZero, tEcrRptSharp410PLUZero);
SHARP420_REPORT(tEcrRptSharp420PLUStock, tEcrRptSharp410PLUStock);
SHARP420_REPORT(tEcrRptSharp420PLU2A, tEcrRptSharp410PLU2A);
SHARP420_REPORT(tEcrRptSharp420PLUZero2A, tEcrRptSharp410PLUZero2A);
SHARP420_REPORT(tEcrRptSharp420PLUStock2A, tEcrRptSharp410PLUStock2A);
SHARP420_REPORT(tEcrRptSharp420PLUByDept, tEcrRptSharp410PLUByDept);
SHARP420_REPORT(tEcrRptSharp420PLUByDept2A, tEcrRptSharp410PLUByDept2A);
SHARP420_REPORT(tEcrRptSharp420Trans, tEcrRptSharp410Trans);

// The second ROM's department report names the second ROM's department file (the Sharp
// 410's names the first ROM's).
class tEcrRptSharp420Dept2A : public tEcrRptSharp410Dept2A {
public:
    const ReportSpec* Spec() const override;
    std::unique_ptr<tEcrPrg> CreateProgramObject() const override;
};

// Names the first ROM's PLU file as its program object, as the register's software has it
// (it shows only in its polls' EcrClass: its print reads no programming).
class tEcrRptSharp420PLUPriceCat2A : public tEcrRptSharp410PLUPriceCat2A {
public:
    const ReportSpec* Spec() const override;

protected:
    QString ProgramClass() const override { return ModelPrgClass("PLU"); }
};

#undef SHARP420_REPORT

// Every Sharp 420 report by class and, for model 1 of the Sharp maker, by the name stored
// with a poll on the ROM versions it serves.
void RegisterSharp420ReportClasses();
