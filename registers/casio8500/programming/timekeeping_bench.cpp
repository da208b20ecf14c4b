// 10,000 Casio 8500 employees in one run: a save decoding the register's packed blocks
// against SQLite inserting the same rows through one prepared statement, and a send
// encoding them against SQLite reading every value. Prints both ratios (goal <= 3x).
#include "registers/casio8500/programming/timekeeping.h"

#include "registers/casio8500/testing/casio8500filebench.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tEcrPrgCasio8500Employee employees;
    return RunCasio8500FileBench(
        employees, 10000, "employees", "RecNumber",
        [](platform::Table& t, int i) {
            t.setValue("RecNumber", i);
            t.setValue("EmployeeNumber", i);
            t.setValue("Name", QStringLiteral("Employee %1").arg(i));
            t.setValue("EmployeeID", 1000000000.0 + i);
            t.setValue("SpecifyJob", i % 2 ? 10 : 0);
            t.setValue("MinorEmp", i % 3 ? 1 : 0);
            t.setValue("Job1", i % 100);
            t.setValue("ClerkNumber", i % 99);
            t.setValue("Work1", i % 10000);
        },
        1);
}
