#pragma once
// The Sam4s 7000's screens in the real main window offscreen, opened from the Maintain page
// as a user's click opens them, beside the simulated register (Sam4sSimBed) their edits are
// sent to.
#include "registers/sam4s7000/testing/sam4smaintainbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"

class Sam4sScreenBed : public Sam4sMaintainPage<Sam4sSimBed> {
protected:
    // The register's copy of file `fileNumber` after a send of `File` from REG1's table.
    template <class File>
    QList<QByteArray> sentToRegister(int fileNumber)
    {
        tCommList l = list();
        l.Items.push_back(sendJob(std::make_unique<File>()));
        run(l);
        EXPECT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
        QList<QByteArray> blocks;
        for (const QByteArray& block : core->fixture().stored(QStringLiteral("sam4s-%1").arg(fileNumber)))
            blocks << block.mid(2);
        return blocks;
    }
};
