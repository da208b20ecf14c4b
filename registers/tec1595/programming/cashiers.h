#pragma once
// The TEC 1595's lists whose records carry their own key: the cashiers (4 P D: secret code,
// training flag, name), the check tracks (4 P W: field code, name, amount) and the card
// numbers the register refuses (4 P Y: a card number of up to 20 digits, an error status).
// A receive keys each row by its record, whatever its place; a send goes in key order. A new
// row on a screen gets its defaults alone: the next cashier or check track code (the rows
// there + 1), an empty card.
//
// Choices where the register's documents leave one:
//   - the card number is 20 digits, more than a 64-bit number holds: it travels as two
//     halves of ten digits (BCD 5 each) and is kept as its digits, never as a number. A card
//     number of anything but 1 to 20 digits cannot be sent, and the send fails before its
//     first byte naming the row;
//   - the error status is read as the register's packed decimal, as it is written (the
//     documents read it as a binary number, which agrees for 0 to 9 only), so a status of 10
//     comes back as 10;
//   - the cashier codes and card numbers stay out of the port trace.
#include "protocols/tec/tecfaces.h"

class tEcrPrgTEC1595Cashier final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PD"; }
    bool HoldsSecrets() const override { return true; }
    // The new row: SecretCode the rows there + 1, no name, not training.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgTEC1595CheckTrack final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PW"; }
    // The new row: FieldCode the rows there + 1, no name, amount 0.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgTEC1595CreditCardNeg final : public tEcrPrgTEC1595 {
public:
    const FileSpec* Spec() const override;
    QByteArray CommandBytes() const override { return "4PY"; }
    bool HoldsSecrets() const override { return true; }
    // The new row: no card number, status 0.
    void FillDefaults(platform::Table& table) override;
};
