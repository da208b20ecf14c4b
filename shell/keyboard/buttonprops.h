#pragma once
// The two lists a register family's keyboard screen hands to the keyboard layout designer:
// the register's function list (`TFunctionKey`) and one `TButtonProps` per key position.

#include <QImage>
#include <QString>
#include <QtGlobal>
#include <functional>

class QFont;
namespace platform {
struct FontChoice;
}

// Key sizes, as the keyboard tables store them (`BtnType`).
enum class KeySize : int {
    None = -1,    // the position holds no key of its own
    Single = 0,
    DualHorizontal = 1,
    DualVertical = 2,
    Quad = 3,
    TripleHorizontal = 4,
};
inline constexpr int kKeySizeCount = 5;
inline bool isKeySize(int btnType)
{
    return btnType >= 0 && btnType < kKeySizeCount;
}

// Colour values are the legacy BGR integers the keyboard tables hold (platform/legacy/bgrcolor.h).
inline constexpr quint32 kClBtnFace = 0xFF00000F;   // the system colour of a button face
inline constexpr quint32 kUnusedGrey = 0x808080;   // written to positions without a key of their own

// A caption font as the keyboard tables keep it: name, points, the four style flags, colour.
struct KeyFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    quint32 Color = 0;   // BGR, black

    QFont toQFont() const;
    platform::FontChoice choice() const;
    // Name, size and style of `font`; the colour stays.
    void setFrom(const platform::FontChoice& font);
    bool operator==(const KeyFont&) const = default;
};

// One entry of the register's function list.
struct TFunctionKey {
    QString Title;        // as shown in the function list ("INHIBIT", "Direct Key 12" ...)
    int KeyNumber = 0;    // the register's code of the function
    int Pattern = 0;      // not used by the designer
    std::function<void()> OnMaintain;   // not used by the designer
};

// One key position of the keyboard, in the order of the keyboard tables.
struct TButtonProps {
    int BtnType = int(KeySize::None);   // KeySize; -1: no key of its own at this position
    int FunctionIndex = -1;             // index into the function list; -1 none
    QString Title;
    quint32 Color = kClBtnFace;
    KeyFont Font;                       // at the size the key has at zoom level 1
    QImage Picture;
    bool HasPicture = false;
    int KeyPosition = 0;                // reserved for key numbering; the designer leaves it
    int LinkedFunction = -1;            // on a "second key" entry: the covering key's function
};
