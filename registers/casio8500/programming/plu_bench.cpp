// 10,000 Casio 8500 PLUs in one run: a save decoding the register's packed blocks (and giving
// the PC's own columns back from the saved copy) against SQLite inserting the same rows
// through one prepared statement, and a send encoding them against SQLite reading every
// value. Prints both ratios (goal <= 3x).
#include "registers/casio8500/programming/plu.h"

#include "registers/casio8500/testing/casio8500filebench.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tEcrPrgCasio8500Plu plu;
    return RunCasio8500FileBench(plu, 10000, "PLUs", "PLUCode", [](platform::Table& t, int i) {
        t.setValue("PLUCode", i);
        t.setValue("Description", QStringLiteral("PLU ITEM %1").arg(i));
        t.setValue("Price1", (i % 99999) / 100.0);
        t.setValue("DeptNumber", i % 99 + 1);
        t.setValue("Group1", i % 20);
        t.setValue("TaxStatus", i % 8 + 1);
        t.setValue("Hash", i % 2 == 0);
        t.setValue("ListLink2", i % 1000);
        t.setValue("UserGroup1", i % 7);
        t.setValue("UserGroup1Desc", QStringLiteral("GROUP %1").arg(i % 7));
    });
}
