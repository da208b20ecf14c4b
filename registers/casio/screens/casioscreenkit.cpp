/*
 * Helps the Casio screens open their table, read lookup lists and lay out pages. A table error
 * does not stop a screen: PointAtCasioTable reports it in a box, and Casio8500Lookup quietly
 * returns an empty list.
 */
#include "registers/casio/screens/casioscreenkit.h"

#include "engine/ecrprg.h"
#include "platform/desktop/dialogservice.h"
#include "platform/table/tableerror.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/programtable.h"
#include "shell/maint/tfrmbasesmall.h"
#include "shell/programstate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

void PointAtCasioTable(kit::DataTable& table, const QString& error)
{
    try {
        PointAtProgramTable(table);
    } catch (const platform::TableError&) {
        const QString file = CurrentEcrPrg ? CurrentEcrPrg->GetPrgName() : QString();
        platform::messageDlg(error.isEmpty() ? QStringLiteral("Error Opening the %1 table").arg(file) : error,
                             platform::MessageKind::Error, platform::MessageButton::Ok);
    }
}

QStringList Casio8500Lookup(const char* className, const char* key, QString* tableName)
{
    try {
        ProgramLookup lookup = ReadProgramLookup(QLatin1String(className), QLatin1String(key));
        // Set only after a successful read, so on an error the caller's string keeps its old
        // value.
        if (tableName)
            *tableName = lookup.tableName;
        return lookup.items;
    } catch (const std::exception&) {
        return {};
    }
}

// An entry of Milk, tab, 12 maps 12 to Milk. Entries without a tab are skipped, and a repeated
// code keeps the last text.
QHash<qint64, QString> NamesByCode(const QStringList& entries)
{
    QHash<qint64, QString> names;
    for (const QString& entry : entries) {
        // The last tab is the separator, so the text itself may contain tabs.
        const int tab = int(entry.lastIndexOf(QLatin1Char('\t')));
        if (tab >= 0)
            names.insert(qint64(entry.mid(tab + 1).toDouble()), entry.left(tab));
    }
    return names;
}

QWidget* CasioColumnArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    return area;
}

CasioPageColumns SplitIntoThreeColumns(QWidget* page)
{
    // Asking for 3 columns is what gives more the two entries read below.
    const PageColumns columns = splitIntoColumns(page, 3);
    return {columns.first, columns.more[0], columns.more[1]};
}
