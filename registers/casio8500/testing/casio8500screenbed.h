#pragma once
// The Casio 8500 screen tests' sandbox: the Casio family and its screens registered,
// scripted dialogs, tables of the machine's files filled, allocations set, and the screen
// the Maintain page makes for a file of the model, shown in a 1280 x 800 window.
#include "engine/tableschema.h"
#include "engine/testing/ecrtestbed.h"
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio/casiofamily.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/polling/pollingscreens.h"

#include <QWidget>

void RegisterCasioScreens();

class Casio8500ScreenBed : public EcrTestBed {
protected:
    using Values = QList<QPair<QString, QVariant>>;

    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasioScreens();
    }
    void TearDown() override
    {
        screen.reset();
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    // The screen the Maintain page makes for file `index` of the model (the one shown
    // before is closed); null (a failure) when it makes none of that kind.
    template <class Screen>
    Screen* open(int index)
    {
        screen.reset();
        tEcrMaintCasio8500 maint(0);
        CurrentEcrPrg = maint.CreateProgram(index);
        EXPECT_NE(CurrentEcrPrg, nullptr) << "file " << index;
        if (!CurrentEcrPrg)
            return nullptr;
        QWidget* made = ProgramScreenModels().find(QStringLiteral("tEcrMaintCasio8500"))(nullptr, maint, index, *CurrentEcrPrg);
        auto* typed = dynamic_cast<Screen*>(made);
        EXPECT_NE(typed, nullptr) << "file " << index;
        if (!typed) {
            delete made;
            return nullptr;
        }
        screen.reset(typed);
        typed->resize(1280, 800);
        typed->show();
        return typed;
    }

    // `prg`'s table with a row of its defaults for each of `rows`, changed by its values.
    void fill(tEcrPrg& prg, const QList<Values>& rows)
    {
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), prg.GetFieldDefs(), prg.GetIndexDefs(), prg.GetTableName()));
        platform::Table t(dataFolder(), prg.GetTableName());
        t.open();
        for (const Values& row : rows) {
            t.append();
            prg.InsertDefaults(t);
            for (const auto& [field, value] : row)
                t.setValue(field, value);
            t.post();
        }
    }
    QList<QVariantList> rows(tEcrPrg&& prg, const QStringList& columns) { return rows(prg, columns); }
    QList<QVariantList> rows(tEcrPrg& prg, const QStringList& columns)
    {
        platform::Table t(dataFolder(), prg.GetTableName());
        return ReadRows(t, columns);
    }
    // The allocation table's row of `fileNumber` holds `count`.
    void allocate(int fileNumber, int count)
    {
        tEcrPrgCasio8500Allocations allocations;
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), allocations.GetFieldDefs(), allocations.GetIndexDefs(),
                                             allocations.GetTableName()));
        platform::Table t(dataFolder(), allocations.GetTableName());
        t.open();
        tEcrPrgCasio8500Allocations::UpdateAllocation(t, fileNumber, count, QStringLiteral("File"));
    }
    // A fresh sandbox (the old one puts the data folder back before the new one takes it).
    void renewSandbox()
    {
        screen.reset();
        box.reset();
        box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    }
    QString lastMessage() const
    {
        const QStringList texts = box->dialogs.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    std::unique_ptr<QWidget> screen;
};
