#pragma once
// The Sam4s 7000 files of one record (the option files, the validation message, the timed
// activations): one row keyed by Number, which the register never sends. A save numbers the
// row 1; the factory row most of them start from is numbered 0 (a few 1), and goes out all
// the same. A new table gets that one row, every flag off and every number 0 but what the
// file's defaults say.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include <QVariant>
#include <span>

class tEcrPrgSam4s7000OneRecord : public tEcrPrgSam4s7000 {
public:
    struct Default {
        const char* column;
        QVariant value;
    };

    // The record's fields, and Number 1.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The one row; a second is refused (the register keeps one record of the file).
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // The one default row, posted; nothing when the table holds its row already. Files whose
    // factory row is more than a list of values (message texts, routes) make their own.
    void FillDefaults(platform::Table& table) override;
    // The column numbered 1 on a save and by DefaultNumber in the factory row; nullptr for a
    // file whose key comes from its record.
    virtual const char* NumberColumn() const { return "Number"; }

protected:
    virtual std::span<const Default> Defaults() const { return {}; }
    virtual int DefaultNumber() const { return 0; }
};
