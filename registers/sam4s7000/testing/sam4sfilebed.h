#pragma once
// A sandbox for the Sam4s 7000 file tests: the register framework's test bed, a file's table
// holding given rows, the blocks a send writes, and a save of frames as the register sends
// them (RegisterFrame turns a sent block into the frame a register answers a save with).
#include "engine/ecrerrors.h"
#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/tecrprgsam4s.h"
#include "platform/table/table.h"

#include <QtEndian>

// CRC-16/ARC (polynomial 0xA001 reflected, start 0), as the register checks its frames.
inline quint16 Sam4sCrc(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// The un-doubled frame a register sends holding what `sent` (a block as a send writes it)
// carries: DLE STX, the header with the block number as four BCD digits, the records, DLE
// ETX and the check of everything between STX and ETX, ETX included, low byte first.
inline QByteArray RegisterFrame(const QByteArray& sent)
{
    const int number = qFromLittleEndian<quint16>(sent.constData());
    QByteArray body;
    body += char((number / 1000 % 10) << 4 | (number / 100 % 10));
    body += char((number / 10 % 10) << 4 | (number % 10));
    body += sent.mid(2);
    const quint16 crc = Sam4sCrc(body + '\x03');
    return QByteArray("\x10\x02", 2) + body + QByteArray("\x10\x03", 2) + char(crc & 0xFF) + char(crc >> 8);
}

class Sam4sFileBed : public EcrTestBed {
protected:
    // `prg`'s table (the selected machine's) holding `rows` only, closed.
    std::unique_ptr<platform::Table> tableOf(tEcrPrg& prg, const QStringList& columns, const Rows& rows)
    {
        return FilePrgTable(prg, dataFolder(), columns, rows);
    }

    // The blocks a send of `table` writes.
    QList<QByteArray> sent(tEcrPrg& prg, platform::Table& table) { return SentBlocks(prg, table, workPath()); }

    // A save of `frames` (as the protocol module stores them) into `table`.
    void receive(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& frames)
    {
        tWorkFile work(workPath());
        work.create();
        for (const QByteArray& frame : frames)
            work.appendBlock(frame);
        work.finish(int(frames.size()));
        work.close();
        prg.PrgFlToTbl(work, table);
        work.close();
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }

    // A save the register's blocks cannot make: each case's frames fail it with its message,
    // and `table`'s `columns` stay as they were.
    struct RefusedSave {
        const char* name;
        QList<QByteArray> frames;
        const char* error;
    };
    void expectSaveRefused(tEcrPrg& prg, platform::Table& table, const QStringList& columns,
                           std::initializer_list<RefusedSave> cases)
    {
        const Rows before = ReadRows(table, columns);
        for (const RefusedSave& c : cases) {
            SCOPED_TRACE(c.name);
            try {
                receive(prg, table, c.frames);
                ADD_FAILURE() << "saved";
            } catch (const ERecMismatch& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
            EXPECT_EQ(ReadRows(table, columns), before);
        }
    }

    // A row the record cannot hold: refused at post (and import) naming its field, and its
    // send failing before any block naming the row and the field.
    struct Refused {
        const char* name;
        QVariantList row;
        const char* field;
    };
    void expectRefused(tEcrPrgSam4s& prg, const QStringList& columns, std::initializer_list<Refused> cases)
    {
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.name);
            auto table = tableOf(prg, columns, {c.row});
            table->open();
            table->first();
            EXPECT_TRUE(prg.CheckTableRow(*table).startsWith(QLatin1String(c.field) + ':'))
                << prg.CheckTableRow(*table).toStdString();
            table->close();
            try {
                sent(prg, *table);
                ADD_FAILURE() << "sent";
            } catch (const sam4s::RangeError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("row 1, %1:").arg(c.field))) << e.what();
            }
        }
    }
};
