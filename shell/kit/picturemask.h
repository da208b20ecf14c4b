#pragma once
// Picture masks as the grids and edits of the maintenance screens use them:
//   #  a digit          ?  a letter         &  a letter, made upper case   ~  a letter, made lower case
//   @  any character    !  any character, made upper case
//   ;c the character c itself (to use one of the signs here as text)
//   *n x  exactly n times x;  * x  any number of x (x: one sign, [..] or {..})
//   [..]  an optional part;   {a,b,c}  one of the alternatives;   [a,b,c]  one of them or none
// Any other character stands for itself (letters in either case, shown as in the mask).
// Example: "*4[#][.*2[#]]" takes up to four digits with up to two decimals.

#include "platform/text/numberreading.h"

#include <QString>
#include <QValidator>
#include <memory>
#include <optional>

namespace kit {

class PictureMask {
public:
    enum class Result { Invalid, Intermediate, Acceptable };

    PictureMask() = default;   // no mask: everything is acceptable
    explicit PictureMask(const QString& picture);
    ~PictureMask();
    PictureMask(const PictureMask& other);
    PictureMask& operator=(const PictureMask& other);

    QString picture() const { return m_picture; }
    bool isEmpty() const { return m_picture.isEmpty(); }
    // False when the mask does not parse (unbalanced brackets, a dangling ";" or "*");
    // such a mask then restricts nothing.
    bool isValid() const { return m_valid; }

    // Acceptable: `input` is a whole value; Intermediate: it can still become one;
    // Invalid: no typing can make it fit. `converted` receives the input with the case
    // changes and mask letters applied (for an Acceptable or Intermediate input).
    Result check(const QString& input, QString* converted = nullptr) const;

    // True when `input` is a whole value followed by more characters of the kind it ends
    // with than the mask holds ("10000" for "*4[#][.*2[#]]"), or digits that are none of the
    // numbers a mask of numbers spells out ("0" or "51" for 1 to 50): too long or out of range,
    // not mistyped. An edit keeps such a text for its check to refuse, naming the field and
    // what it takes, instead of cutting or dropping it.
    bool overflows(const QString& input) const;

    // True when the mask writes numbers and `input` is none of them, with any character in
    // it ("12,50" or "1e5" for "*4[#][.*2[#]]"). An edit keeps it, as typed, for its check
    // to refuse in words: a comma or an "e" dropped as typed would make another number of
    // it (1250, 15) without a word.
    bool mistypedNumber(const QString& input) const;

    // `input` followed by the literal characters that every value it can become must
    // have next (auto-fill of separators), or `input` unchanged.
    QString autoFill(const QString& input) const;

    // What the mask takes, in words a refusal can show instead of the mask itself:
    // "0.00 to 9999.99", "at most 6 digits", "0 to 255", "at most 15 letters, digits or '_'",
    // "1 to 3 digits, then '.', then 1 to 3 digits". Empty when it cannot be said simply
    // (the refusal then names the field alone); never the mask's own signs.
    QString inWords() const;

    // What a mask of a number takes, as every number typed is read (platform::readNumber): its
    // decimals and range ("*4[#][.*2[#]]" 0.00 to 9999.99, "*4[#]" 0 to 9999, a few numbers
    // spelt out "0 to 255"); nothing for a mask of anything else.
    std::optional<platform::NumberRule> numberRule() const;

    // The longest value the mask takes, as a box must show it whole: each digit a "9", each
    // letter a capital, each literal itself. Empty when the mask takes values of any length.
    QString longestValue() const;

    struct Node;

private:
    QString m_picture;
    bool m_valid = true;
    std::shared_ptr<const Node> m_root;
};

// The refusal of `text`, typed into `field`, that `mask` does not take: the field named and
// what it takes in words ("Price1" is given as the screen shows it by kit::namedAsShown).
QString pictureRefusal(const QString& text, const PictureMask& mask, const QString& field);

// Whether an edit may write `text`: a whole value, or with `allowIncomplete` one still being
// typed; never one longer than the mask holds.
bool fits(const PictureMask& mask, bool allowIncomplete, const QString& text);

// A validator for a line edit: refuses keystrokes that cannot lead to a value; with
// `autoFill` appends separators the mask dictates. A value grown past what the mask holds,
// or a number mistyped, stays as typed (Intermediate): the edit's check refuses it, so
// nothing is cut or read as another number silently.
class PictureMaskValidator : public QValidator {
public:
    PictureMaskValidator(const PictureMask& mask, bool autoFill, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    const PictureMask& mask() const { return m_mask; }

private:
    PictureMask m_mask;
    bool m_autoFill;
};

}  // namespace kit
