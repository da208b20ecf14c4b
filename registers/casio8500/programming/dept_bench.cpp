// 10,000 Casio 8500 departments in one run: a save decoding the register's packed blocks
// against SQLite inserting the same rows through one prepared statement, and a send
// encoding them against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "registers/casio8500/programming/dept.h"

#include "registers/casio8500/testing/casio8500filebench.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tEcrPrgCasio8500Dept dept;
    return RunCasio8500FileBench(dept, 10000, "departments", "DeptNumber", [](platform::Table& t, int i) {
        t.setValue("DeptNumber", i);
        t.setValue("Description", QStringLiteral("Dept %1").arg(i));
        t.setValue("Price1", (i % 5000) / 100.0);
        t.setValue("TaxStatus", i % 16);
        t.setValue("Group1", i % 99);
        t.setValue("Hash", i % 2 == 0);
        t.setValue("ListLink2", i % 1000);
    });
}
