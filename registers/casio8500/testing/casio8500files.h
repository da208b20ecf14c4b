#pragma once
// Casio 8500 files through their send and receive in tests: the Casio helpers
// (registers/casio/testing/casiofiles.h) and the refusals of the 8500's own row check.
#include "protocols/casio/casiofaces.h"
#include "engine/ecrregistry.h"
#include "registers/casio/testing/casiofiles.h"

#include <QFile>
#include <map>

namespace casio8500test {

using casiotest::hex;
using casiotest::ReadBlocks;
using casiotest::ReceiveInto;
using casiotest::receiveBlocks;
using casiotest::SendTable;
using casiotest::sendRows;
using casiotest::WriteBlocks;

// Each row holding one of `cases` (a column and a value it cannot hold) is refused with a
// message that begins with that column.
inline void ExpectRefused(const tEcrPrgCasio8500& prg, std::initializer_list<ColumnValues> cases)
{
    for (const ColumnValues& c : cases) {
        SCOPED_TRACE(c.first().first.toStdString() + " " + c.first().second.toString().toStdString());
        const QString fault = prg.CheckRow(RowOf(prg.NewRow(), c));
        EXPECT_TRUE(fault.startsWith(c.first().first)) << fault.toStdString();
    }
}

#ifdef CASIO_FIXTURES
// The simulator's Casio 8500 store as a register answers its saves: "[file-CODE]" sections of
// hex lines, one block (header gone) a line, by file code.
inline std::map<QString, QList<QByteArray>> ReadStoreFixture()
{
    std::map<QString, QList<QByteArray>> files;
    QFile file(QStringLiteral(CASIO_FIXTURES "/casio8500-store.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString section;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("[file-"))
            section = QString::fromLatin1(line.mid(6, line.size() - 7));
        else
            files[section] << QByteArray::fromHex(line);
    }
    return files;
}

// The selected machine's files as a save of each from the store's register leaves them in
// `folder`: every file the register gives, its allocation row set as a receive sets it.
inline void ReceiveTheStore(const QString& folder)
{
    const auto files = ReadStoreFixture();
    for (const QString& name : EcrPrgClasses().names()) {
        const std::unique_ptr<tEcrPrg> made = EcrPrgClasses().create(name);
        auto* prg = dynamic_cast<tEcrPrgCasio8500*>(made.get());
        // the file's own class, not an append or changes-only variant of it
        if (!prg || !(prg->GetCapabilities() & kCapSave) || !files.count(prg->GetFileCodeText()))
            continue;
        SCOPED_TRACE(name.toStdString());
        auto table = FilePrgTable(*prg, folder, {}, {});
        ReceiveInto(*prg, *table, folder + QStringLiteral("/store.wrk"), files.at(prg->GetFileCodeText()));
    }
}
#endif

}  // namespace casio8500test
