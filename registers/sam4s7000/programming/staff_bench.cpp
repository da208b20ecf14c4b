// The Sam4s 7000 employee file, the largest of the staff files, at the register's 999
// employees (42-byte records, 30 a block): the send encodes the table into the work file
// against a plain SQLite read of the same rows; the save decodes the register's frames into
// the table against SQLite prepared inserts of the same rows. One run; prints the times and
// ratios (goal <= 3x). Run with `make bench`.
#include "registers/sam4s7000/programming/staff.h"

#include "engine/testing/benchmachine.h"
#include "engine/testing/prgfilebench.h"
#include "platform/table/table.h"
#include "platform/testing/benchsize.h"

#include <QCoreApplication>

namespace {

const int kRows = platform::benchSize(999, 100);

void fillEmployee(platform::Table& t, int i)
{
    t.setValue("EmpNumber", i);
    t.setValue("Description", QStringLiteral("EMPLOYEE%1").arg(i));
    t.setValue("SSN", 100000000 + i);
    t.setValue("SecretCode", double(i));
    t.setValue("TimeInCode", double(i * 7));
    t.setValue("AuthLevel", i % 9 + 1);
    for (int n = 1; n <= tEcrPrgSam4s7000Employee::kJobs; ++n) {
        t.setValue(QStringLiteral("JobCode%1").arg(n), (i + n) % 20 + 1);
        t.setValue(QStringLiteral("PayRate%1").arg(n), (i + n) % 50 + 1);
    }
    t.setValue("LinkedDrawer", i % 3);
    t.setValue("Training", i % 2 == 0);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home(QStringLiteral("BENCH"));
    tEcrPrgSam4s7000Employee employees;
    RunPrgFileBench(home, employees,
                    {.rows = kRows,
                     .runs = 1,
                     .fillRow = fillEmployee,
                     .saveBlockOf = [](const QByteArray& sent, int) {
                         return QByteArray::fromHex("1002") + sent + QByteArray::fromHex("10030000");
                     },
                     .words = {"employees", "SQLite prepared inserts of the same rows", "save through DecodeBlock"}});
    return 0;
}
