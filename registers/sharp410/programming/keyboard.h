#pragma once
// "Free Key (Keyboard)" (file 195): the key function on each key position, four hex digits
// a position, position n at the n-th place. The register keeps the code only; the PC adds
// what a person sees on the keyboard (caption, shape, colours, font, picture), which a save
// from the register keeps for every position that comes back.
//
// Codes: the low byte is the function, the high byte its parameter; direct key n is
// n x 256, FFFF an inhibited position.
#include "registers/sharp410/programming/sharpstreamfile.h"

#include <QList>

// One entry of the keyboard screen's function list.
struct SharpKeyFunction {
    QString title;
    int code = 0;
};

// The functions the keyboard screen offers, in list order: the named functions (six more on
// the second ROM), the model's direct keys (82 on the Sharp 410, 114 on the 420) and
// "INHIBIT" (FFFF) last.
QList<SharpKeyFunction> SharpKeyboardFunctions(bool sharp420, bool secondRom);

// The colour a key of `code` gets when it comes from the register, and its caption's
// (BGR values as the table keeps them).
quint32 SharpKeyColour(int code);
quint32 SharpKeyCaptionColour(quint32 keyColour);

class tEcrPrgSharp410Keyboard : public SharpStreamFile {
public:
    // Positions the screens lay out and the default files hold (the Sharp 420's; the 410's
    // 82 keys are the first of them). A save takes what the register sends.
    static constexpr int kKeys = 119;
    static constexpr int kInhibit = 0xFFFF;

    const FileSpec* Spec() const override;
    // The positions the table lacks, from the model's default keyboard file, which ships with
    // the program (shippedTemplate: a copy in the program folder's "Templates" first);
    // rows the table holds stay. Throws tabletext::TransferError with the message the user
    // sees when the file cannot be read.
    void FillDefaults(platform::Table& table) override;
    // The default keyboard file and what the user is told when it fails.
    virtual QString DefaultKeyboardFile() const;
    virtual QString DefaultKeyboardError() const;

protected:
    int ItemChars() const override { return 4; }
    QLatin1String NumberColumn() const override { return QLatin1String("KeyNumber"); }
    QByteArray EmptyItem() const override { return "FFFF"; }
    QString CheckItem(const RecordRow& row) const override;
    void EncodeItem(QByteArray& image, int at, const RecordRow& row) const override;
    QString DecodeItem(RecordRow& row, const QByteArray& image, int at) const override;
    QString ItemName() const override { return QStringLiteral("key"); }
};

class tEcrPrgSharp410Keyboard2A : public tEcrPrgSharp410Keyboard {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgSharp420Keyboard : public tEcrPrgSharp410Keyboard {
public:
    const FileSpec* Spec() const override;
    QString DefaultKeyboardFile() const override;
    QString DefaultKeyboardError() const override;
};

class tEcrPrgSharp420Keyboard2A : public tEcrPrgSharp420Keyboard {
public:
    const FileSpec* Spec() const override;
};
