#pragma once
// The Casio 8500 allocation table: per register file (by its file number) how many records
// the register keeps. Never sent or received itself: every receive updates its file's row,
// and the screens compare their tables with it.
#include "protocols/casio/casiofaces.h"

#include <optional>
#include <span>

class tEcrPrgCasio8500Allocations final : public tEcrPrgCasio8500 {
public:
    struct DefaultRow {
        int fileNumber;
        const char* fileName;
        int maxCount;
    };
    // What a new allocation table holds, in this order (the allocation screen adds them, in one
    // transaction).
    static std::span<const DefaultRow> DefaultRows();
    static void AppendDefaultRows(platform::Table& table);

    const Casio8500FileSpec* CasioSpec() const override;

    // On this file's table of the object's machine. Failures go on to the caller: a receive
    // must not claim an allocation it did not store.
    void UpdateAllocation(int fileNumber, int recordCount, const QString& name) override;
    // The records allocated to `fileNumber`: 0 when the table has no row for it or cannot be
    // read; never raises. A screen that must tell a missing row from an allocation of 0
    // (before it offers to remove records) asks FindMaxCount.
    int GetMaxCount(int fileNumber) noexcept;

    // The same on an open allocation table.
    static void UpdateAllocation(platform::Table& table, int fileNumber, int recordCount, const QString& name);
    // The row's MaxCount; nothing when no row holds `fileNumber` (or its MaxCount is empty).
    static std::optional<int> FindMaxCount(platform::Table& table, int fileNumber);
};
