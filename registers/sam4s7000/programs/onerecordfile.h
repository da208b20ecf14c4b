#pragma once
// The Sam4s 7000 files of one record (the option files, the validation message, the timed
// activations): one row numbered 1, which the register never sends; a save sets it, a send
// refuses a row numbered otherwise. A new table gets that one row, every flag off and every
// number 0 but what the file's defaults say.
#include "registers/sam4s7000/programs/tecrprgsam4s.h"

#include <QVariant>
#include <span>

class tEcrPrgSam4s7000OneRecord : public tEcrPrgSam4s7000 {
public:
    struct Default {
        const char* column;
        QVariant value;
    };

    const char* PlaceKey() const override { return "Number"; }
    // The one default row, posted; nothing when the table holds its row already.
    void InsertDefaults(platform::Table& table) override;

protected:
    virtual std::span<const Default> Defaults() const = 0;
};

// Reads the text of a field kept in one character on the PC (the register leaves room for
// more): its first character; a longer text is refused on the way out rather than cut.
QVariant ReadFirstCharacter(const QByteArray& buffer, int pos, const FieldSpec& field);
void WriteOneCharacter(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value);
