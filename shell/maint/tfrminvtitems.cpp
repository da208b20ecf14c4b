#include "shell/maint/tfrminvtitems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>

namespace {

QFrame* panel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    new QFormLayout(frame);
    return frame;
}

void addList(QFrame* frame, const QString& label, const QStringList& items)
{
    auto* box = new QComboBox(frame);
    box->addItems(items);
    static_cast<QFormLayout*>(frame->layout())->addRow(label, box);
}

void addEdits(QFrame* frame, const QStringList& labels)
{
    for (const QString& label : labels)
        static_cast<QFormLayout*>(frame->layout())->addRow(label, new QLineEdit(frame));
}

void addBanner(QFrame* frame)
{
    static_cast<QFormLayout*>(frame->layout())->addRow(new QLabel(QStringLiteral("UNDER CONSTRUCTION"), frame));
}

const QStringList kUnits{QStringLiteral("Single"), QStringLiteral("Six pack"), QStringLiteral("Case")};

}  // namespace

TfrmInvtItems::TfrmInvtItems(QWidget* host) : QWidget(host), Host(host)
{
    auto* stack = new QStackedLayout(this);
    pnlGeneral = panel(this, "pnlGeneral");
    addEdits(pnlGeneral, {QStringLiteral("Mfg"), QStringLiteral("Mfg ID"), QStringLiteral("Primary Vendor"),
                          QStringLiteral("Secondary Vendor"), QStringLiteral("Tertiary Vendor"),
                          QStringLiteral("Item Location")});
    addList(pnlGeneral, QStringLiteral("Item Type"),
            {QStringLiteral("PLU Item"), QStringLiteral("Super Item"), QStringLiteral("Combo Item"),
             QStringLiteral("Recipe Item"), QStringLiteral("Support Item"), QStringLiteral("Ingredient Item"),
             QStringLiteral("Condiment Item")});

    pnlCurrentStatus = panel(this, "pnlCurrentStatus");
    addBanner(pnlCurrentStatus);
    addEdits(pnlCurrentStatus, {QStringLiteral("Price"), QStringLiteral("Quantity On Hand"),
                                QStringLiteral("Cost Per Unit"), QStringLiteral("Quantity On Order")});
    addList(pnlCurrentStatus, QStringLiteral("Unit of Measure"), kUnits);

    pnlReorder = panel(this, "pnlReorder");
    addEdits(pnlReorder, {QStringLiteral("Single Unit Cost "), QStringLiteral("Quantity Sold In"),
                          QStringLiteral("Quantity to Order"), QStringLiteral("Reorder Point")});
    addList(pnlReorder, QStringLiteral("Default Order Unit"), kUnits);
    static_cast<QFormLayout*>(pnlReorder->layout())->addRow(new QCheckBox(QStringLiteral("Standing Order"), pnlReorder));

    pnlHistory = panel(this, "pnlHistory");
    addBanner(pnlHistory);
    auto* form = static_cast<QFormLayout*>(pnlHistory->layout());
    form->addRow(new QRadioButton(QStringLiteral("In Stock History"), pnlHistory));
    auto* transactions = new QRadioButton(QStringLiteral("Transaction History"), pnlHistory);
    transactions->setChecked(true);
    form->addRow(transactions);
    form->addRow(new QTableWidget(pnlHistory));

    for (QFrame* frame : {pnlGeneral, pnlCurrentStatus, pnlReorder, pnlHistory})
        stack->addWidget(frame);
    if (host && host->layout())
        host->layout()->addWidget(this);
}

QFrame* TfrmInvtItems::showPage(int page)
{
    QFrame* panels[] = {pnlGeneral, pnlCurrentStatus, pnlReorder, pnlHistory};
    if (page < 1 || page > 4)
        return nullptr;
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(panels[page - 1]);
    return panels[page - 1];
}
