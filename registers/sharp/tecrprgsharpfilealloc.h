#pragma once
// The register's file-allocation file (file 0): for each of its files the table number, the
// record count and the sizes of the record's fields. The Sharp modules know a file of this
// kind by IsFileAlloc() and ask for it with the allocation request ("90-00") instead of the
// file request. It is only saved from the register and shown, never sent; a model's own
// class decodes the entries and declares the table.
#include "protocols/sharp/sharpfaces.h"

class tEcrPrgSharpFileAlloc : public tEcrPrgSharp {
public:
    static constexpr quint8 kCapabilities = kCapSave | kCapMaintainList;

    bool IsFileAlloc() const final { return true; }
    quint8 GetFileNumber() const final { return 0; }
    QString GetPrgName() const override { return QStringLiteral("File Allocations"); }
    quint8 GetCapabilities() const final { return kCapabilities; }
};
