#pragma once
// Casio 8500 files through their send and receive in tests: the Casio helpers
// (registers/casio/testing/casiofiles.h) and the refusals of the 8500's own row check.
#include "protocols/casio/casiofaces.h"
#include "registers/casio/testing/casiofiles.h"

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

}  // namespace casio8500test
