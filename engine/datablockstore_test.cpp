/*
 * Checks the store at its edges: a write that forces compacting, a read that empties it, and
 * blocks that just fit or just do not.
 */
#include "engine/datablockstore.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The letters repeat every 26 bytes, so bytes moved to the wrong place show up in a comparison.
QByteArray bytes(int n, char first = 'a')
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(first + i % 26);
    return b;
}

} // namespace

TEST(DataBlockStore, CompactsBeforeAWriteThatWouldPassTheEnd)
{
    tDataBlockStore store;
    store.Write(bytes(2000));
    const QByteArray head = store.Read(1500);
    EXPECT_EQ(head, bytes(2000).left(1500));
    // 500 bytes are held but LastPos is 2000, so 1000 more would pass 2040 unless the store
    // compacts first.
    store.Write(bytes(1000, 'A'));
    EXPECT_EQ(store.CurrPos(), 1);
    EXPECT_EQ(store.Count(), 1500);
    EXPECT_EQ(store.LastPos(), 1500);
    EXPECT_EQ(store.Read(1500), bytes(2000).mid(1500) + bytes(1000, 'A'));
}

TEST(DataBlockStore, EmptiesWhenTheLastByteIsRead)
{
    tDataBlockStore store;
    store.Write(bytes(1019));
    EXPECT_EQ(store.Read(5000).size(), 1019) << "a read takes at most what is held";
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.CurrPos(), 0);
    EXPECT_EQ(store.LastPos(), 0);
    store.Write(bytes(700, 'k'));
    EXPECT_EQ(store.CurrPos(), 1);
    EXPECT_EQ(store.LastPos(), 700);
    EXPECT_EQ(store.Read(700), bytes(700, 'k'));
}

TEST(DataBlockStore, RefusesWhatDoesNotFitAndReadsFromNothing)
{
    tDataBlockStore store;
    EXPECT_THROW(store.Read(1), std::out_of_range);
    store.Write(bytes(1000));
    // One byte more than the 1040 free; the write of 1040 below then fills the store exactly.
    EXPECT_THROW(store.Write(bytes(1041)), std::length_error);
    EXPECT_EQ(store.Count(), 1000) << "nothing of a refused block is written";
    store.Write(bytes(1040));
    EXPECT_EQ(store.FreeRoom(), 0);
    // Reading 0 bytes throws even though the store is full.
    EXPECT_THROW(store.Read(0), std::out_of_range);
}
