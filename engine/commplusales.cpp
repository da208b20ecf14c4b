// The preparation of a send in TdmCommBase: the work file of a file or of a variant of one,
// the scheduled sales put into the PLU rows, the "Changed" marks of a changes-only send, and
// the stamps of a good send.
#include "engine/commbase.h"

#include "engine/commitem.h"
#include "engine/commmachine.h"
#include "engine/ecrprg.h"
#include "engine/ecrregistry.h"
#include "engine/folders.h"
#include "engine/progress.h"
#include "platform/legacy/oledate.h"
#include "platform/table/table.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

namespace {

constexpr int kQuietRowLimit = 300;   // more rows than this show the progress window

const QString kOnSale = QStringLiteral("OnSale");
const QString kSalePrice = QStringLiteral("SalePrice");
const QString kDtModified = QStringLiteral("DtModified");
const QString kChanged = QStringLiteral("Changed");
const QString kPluCode = QStringLiteral("PLUCode");
const QString kSaleNumber = QStringLiteral("SaleNumber");

// A stamp that was never set counts as the legacy zero date, before every sale.
QDateTime orLegacyZero(const QDateTime& stamp)
{
    return stamp.isValid() ? stamp : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime dateAndTime(const QVariant& date, const QVariant& time)
{
    const QDate d = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
    const QTime t = time.typeId() == QMetaType::QDateTime ? time.toDateTime().time() : time.toTime();
    // A sale ending at a time the clocks skip still ends that night, not before every sale.
    return platform::legacy::wallMoment(d, t);
}

// Runs `change` on every row of the open `table` in one transaction.
void forEveryRow(platform::Table& table, const std::function<void(platform::Table&)>& change,
                 IProgress* progress = nullptr)
{
    const int count = table.recordCount();
    platform::Transaction transaction = table.session().transaction();
    int done = 0;
    for (bool more = table.first(); more; more = table.next()) {
        change(table);
        if (progress)
            progress->setPosition(int(qint64(++done) * 100 / count));
    }
    transaction.commit();
}

void setIfDifferent(platform::Table& table, const QString& field, const QVariant& value)
{
    if (table.value(field) == value)
        return;
    table.edit();
    table.setValue(field, value);
    table.post();
}

// The sale numbers of the sales running now and of those ended since the last send.
struct SaleLists {
    QList<int> active;
    QList<QDateTime> activeStarts;
    QList<int> expired;
};

SaleLists classifySales(platform::Table& sales, const QDateTime& lastSent, const QDateTime& now)
{
    SaleLists lists;
    for (bool more = sales.first(); more; more = sales.next()) {
        const QDateTime start = dateAndTime(sales.value(QStringLiteral("StartDate")), sales.value(QStringLiteral("StartTime")));
        const QDateTime end = dateAndTime(sales.value(QStringLiteral("EndDate")), sales.value(QStringLiteral("EndTime")));
        const int number = sales.value(kSaleNumber).toInt();
        const bool active = start <= now && now <= end;
        if (active) {
            lists.active << number;
            lists.activeStarts << start;
        } else if (lastSent < end && now > end) {
            lists.expired << number;
        }
    }
    return lists;
}

// Calls `apply` with the PLU row of each item of sale `number` that the PLU table holds.
void forEachSaleItem(platform::Table& items, platform::Table& plus, int number,
                     const std::function<void(platform::Table& item)>& apply)
{
    items.setFilter(platform::Filter::eq(kSaleNumber, number));
    for (bool more = items.first(); more; more = items.next()) {
        if (plus.locate({kPluCode}, {items.value(kPluCode)}, platform::LocateOption::CaseInsensitive))
            apply(items);
    }
}

} // namespace

// A variant of a file (a class with a parent class) never fills a table of its own: when the
// table to use is the variant's, it becomes the file's, "<program id>.<parent class>.dat".
void TdmCommBase::useParentTable(const QString& prgName)
{
    if (!PrgItem || !PrgItem->Prg)
        throw std::logic_error("The PLU preparation needs the job's programming file");
    const tEcrPrg& prg = *PrgItem->Prg;
    const QString own = QLatin1Char('.') + prg.ClassName() + QStringLiteral(".dat");
    if (!prg.ParentClassName().isEmpty() && tblToUse->name().endsWith(own, Qt::CaseInsensitive))
        SetTableToUse(PrgTableName(CurMachine->GetPrgId(prgName), prg.ParentClassName()));
}

void TdmCommBase::ApplyPluSales(const QString& prgName)
{
    if (!tblToUse || !CurMachine)
        throw std::logic_error("ApplyPluSales needs a table and a machine");
    if (!PrgItem || !PrgItem->Prg)
        throw std::logic_error("ApplyPluSales needs the job's programming file");
    useParentTable(prgName);
    const QDateTime lastSent = orLegacyZero(CurMachine->GetLastSent(prgName));
    platform::Table& plus = *tblToUse;
    plus.open();

    {
        std::unique_ptr<IProgress> progress;
        if (plus.recordCount() > kQuietRowLimit)
            progress = progressService().progress(QStringLiteral("Updating PLU Sales Information"),
                                                  QStringLiteral("Updating..."), 100);
        forEveryRow(plus, [](platform::Table& row) { setIfDifferent(row, kOnSale, false); }, progress.get());
    }

    const std::unique_ptr<tEcrPrg> salePrg = PrgItem->Prg->CreateSalePrg();
    const QString folder = dataPath(QStringLiteral("Polling"));
    const QString saleId = salePrg ? CurMachine->GetPrgId(salePrg->GetPrgName()) : QString();
    const QString salesName = salePrg ? PrgTableName(saleId, salePrg->ClassName()) : QString();
    const QString itemsName = salePrg ? PrgTableName(saleId, salePrg->ClassName() + QStringLiteral("Items")) : QString();
    if (!salePrg || !platform::tablefiles::exists(folder, salesName) || !platform::tablefiles::exists(folder, itemsName)) {
        plus.close();
        return;
    }

    platform::Table sales(folder, salesName);
    platform::Table items(folder, itemsName);
    sales.open();
    items.open();
    const QDateTime now = m_wallClock ? m_wallClock->now() : QDateTime::currentDateTime();
    const SaleLists lists = classifySales(sales, lastSent, now);

    try {
        platform::Transaction transaction = plus.session().transaction();
        for (int number : lists.expired) {
            forEachSaleItem(items, plus, number, [&](platform::Table&) {
                plus.edit();
                plus.setValue(kSalePrice, 0);
                plus.setValue(kDtModified, now);
                plus.setValue(kChanged, true);
                plus.post();
            });
        }
        for (int i = 0; i < lists.active.size(); ++i) {
            forEachSaleItem(items, plus, lists.active[i], [&](platform::Table& item) {
                const double price = item.value(kSalePrice).toDouble();
                // Of overlapping sales the lowest price wins.
                if (plus.value(kOnSale).toBool() && plus.value(kSalePrice).toDouble() <= price)
                    return;
                plus.edit();
                plus.setValue(kOnSale, true);
                plus.setValue(kSalePrice, price);
                if (lastSent < lists.activeStarts[i]) {
                    plus.setValue(kDtModified, now);
                    plus.setValue(kChanged, true);
                }
                plus.post();
            });
        }
        transaction.commit();
    } catch (...) {
        plus.close();
        throw;
    }
    plus.close();
}

void TdmCommBase::MarkChangedRecords(const QString& prgName)
{
    if (!tblToUse || !CurMachine)
        throw std::logic_error("MarkChangedRecords needs a table and a machine");
    useParentTable(prgName);
    const QDateTime lastSent = orLegacyZero(CurMachine->GetLastSent(prgName));
    platform::Table& plus = *tblToUse;
    plus.open();
    try {
        forEveryRow(plus, [&lastSent](platform::Table& row) {
            const QDateTime modified = row.value(kDtModified).toDateTime();
            setIfDifferent(row, kChanged, modified.isValid() && modified > lastSent);
        });
    } catch (...) {
        plus.close();
        throw;
    }
    plus.close();
}
