#pragma once
// A first-in first-out byte store of fixed capacity, through which a protocol module packs
// work-file blocks of any length into send blocks of its own size. Positions count from 1,
// as the protocol traces print them; 0 means empty.
#include <QByteArray>

class tDataBlockStore {
public:
    static constexpr int kCapacity = 2040;

    tDataBlockStore() = default;

    int Count() const { return m_count; }
    int CurrPos() const { return m_currPos; }   // next byte to read
    int LastPos() const { return m_lastPos; }   // last byte written
    int Capacity() const { return kCapacity; }
    int FreeRoom() const { return kCapacity - m_count; }

    // Adds `bytes` at the back, compacting first when they would not fit behind LastPos.
    // More than FreeRoom() is refused with std::length_error and nothing is written: a
    // block that does not fit must fail the transfer, never overrun the store.
    void Write(const QByteArray& bytes);
    // Takes up to `n` bytes from the front. Reading 0 bytes or from an empty store throws
    // std::out_of_range. The store is empty again (positions 0) once its last byte is read.
    QByteArray Read(int n);
    // Moves the bytes held to the front.
    void Compact();

private:
    char m_data[kCapacity] = {};
    int m_currPos = 0;
    int m_lastPos = 0;
    int m_count = 0;
};
