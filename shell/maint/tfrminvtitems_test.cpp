// The inventory section offscreen: each panel carries the labels, lists, check boxes and
// buttons of its layout.
#include "shell/maint/tfrminvtitems.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Collects the texts of the panel's widgets of type W. The search is recursive and takes in
// subclasses, so QLabel yields the form's row labels as well as those set inside a row, such as
// "From". Siblings come in creation order, which the exact list comparisons below rely on.
template <class W>
QStringList textsOf(const QFrame* panel)
{
    QStringList texts;
    for (const W* w : panel->findChildren<W*>())
        texts << w->text();
    return texts;
}

// The controls of the form row labelled `label`.
QList<QWidget*> rowOf(const QFrame* panel, const QString& label)
{
    const auto* form = static_cast<const QFormLayout*>(panel->layout());
    for (int r = 0; r < form->rowCount(); ++r) {
        // Rows that span both columns, such as the banner or a lone check box, have no label item
        // and are skipped.
        const QLayoutItem* labelItem = form->itemAt(r, QFormLayout::LabelRole);
        const auto* shown = labelItem ? qobject_cast<const QLabel*>(labelItem->widget()) : nullptr;
        if (!shown || shown->text() != label)
            continue;
        QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
        // A row holds either one widget or a nested layout of several; both come back as a flat
        // list.
        if (field->widget())
            return {field->widget()};
        QList<QWidget*> controls;
        for (int i = 0; i < field->layout()->count(); ++i)
            controls << field->layout()->itemAt(i)->widget();
        return controls;
    }
    // An unknown label gives an empty list, so a size check fails plainly.
    return {};
}

}  // namespace

TEST(InventorySection, EachPanelCarriesItsControls)
{
    // No host is passed, which also exercises the constructor's path without docking.
    TfrmInvtItems section(nullptr);

    const QStringList general = textsOf<QLabel>(section.pnlGeneral);
    for (const char* label : {"Mfg", "Item Type", "Order Units", "Unit Quantity", "Default", "Notes"})
        EXPECT_TRUE(general.contains(label)) << label;
    EXPECT_EQ(rowOf(section.pnlGeneral, "Order Units").size(), 3);
    EXPECT_EQ(rowOf(section.pnlGeneral, "Unit Quantity").size(), 3);
    // ASSERT and not EXPECT, because the next check indexes element 0 and must not run on an empty
    // list.
    ASSERT_EQ(rowOf(section.pnlGeneral, "Notes").size(), 1);
    EXPECT_NE(qobject_cast<QTextEdit*>(rowOf(section.pnlGeneral, "Notes")[0]), nullptr);
    EXPECT_EQ(section.pnlGeneral->findChildren<QCheckBox*>().size(), 3);

    const QStringList status = textsOf<QLabel>(section.pnlCurrentStatus);
    for (const char* label : {"UNDER CONSTRUCTION", "Price", "Price Level 1", "Price Level 6", "Profit Percent",
                              "Quantity On Hand", "Cost Per Unit", "On Hand Total", "Quantity On Order", "Total",
                              "Unit of Measure"})
        EXPECT_TRUE(status.contains(label)) << label;
    // One box for each of the six price levels.
    EXPECT_EQ(rowOf(section.pnlCurrentStatus, "Profit Percent").size(), 6);
    EXPECT_EQ(textsOf<QPushButton>(section.pnlCurrentStatus), (QStringList{"Update Prices ", "Reset Percents"}));

    const QStringList reorder = textsOf<QLabel>(section.pnlReorder);
    for (const char* label : {"Single Unit Cost ", "Reorder Point", "Default Order Unit", "Reorder / Restock From", "From", "To"})
        EXPECT_TRUE(reorder.contains(label)) << label;
    EXPECT_EQ(section.pnlReorder->findChildren<QDateEdit*>().size(), 2);
    EXPECT_EQ(textsOf<QCheckBox>(section.pnlReorder), (QStringList{"Standing Order", "Low Point Order", "Seasonal Item"}));
    QStringList kinds;
    // The panel has two lists: the order unit list with three entries and this one with four. The
    // count tells them apart, since this list's row has an empty label to search by.
    for (const QComboBox* box : section.pnlReorder->findChildren<QComboBox*>())
        if (box->count() == 4)
            for (int i = 0; i < box->count(); ++i)
                kinds << box->itemText(i);
    EXPECT_EQ(kinds, (QStringList{"Purchase Order", "Case", "6 Pack", "Single"}));

    // Page 3 is the third panel counted from 1; page 5 lies just past the last and must give null.
    EXPECT_EQ(section.showPage(3), section.pnlReorder);
    EXPECT_EQ(section.showPage(5), nullptr);
}

// The section keeps nothing, so nothing in it takes what a user types or chooses: a key typed
// into one of its boxes would be dropped without a word.
TEST(InventorySection, NoControlTakesTyping)
{
    TfrmInvtItems section(nullptr);
    // The date boxes contain a QLineEdit of their own, which this search also finds, so the check
    // reaches further than the boxes the section creates directly.
    for (const QLineEdit* box : section.findChildren<QLineEdit*>())
        EXPECT_TRUE(box->isReadOnly() || !box->isEnabled()) << box->text().toStdString();
    for (const QTextEdit* box : section.findChildren<QTextEdit*>())
        EXPECT_TRUE(box->isReadOnly());
    for (const QAbstractSpinBox* box : section.findChildren<QAbstractSpinBox*>())
        EXPECT_TRUE(box->isReadOnly());
    // Covers push buttons, check boxes and radio buttons through their common base.
    for (const QAbstractButton* button : section.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    for (const QComboBox* list : section.findChildren<QComboBox*>())
        EXPECT_FALSE(list->isEnabled());
}
