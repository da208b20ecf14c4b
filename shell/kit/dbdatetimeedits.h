#pragma once
// Date, time and number editors bound to one field. An empty field shows as blank.

#include "shell/kit/dataaware.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QTimeEdit>
#include <initializer_list>
#include <optional>

#include "platform/text/numberreading.h"

namespace kit {

// A date or a time is typed whole, as a keyboard types it, and read when the box is left or
// Enter pressed: the box's own sections would change it as it is typed ("13" read as 1 o'clock,
// February 29 made the 28th while the year typed next has none, or kept as the 28th once it
// has). What is read is the value stored, or it is refused in words naming the field and
// showing the form, the text kept. A key that types nothing on its own (Shift, Ctrl, Alt,
// Meta, AltGr, Caps Lock) leaves what was typed as it is; an arrow or another key steps the
// section under the cursor from the value typed.
class WholeTyping {
public:
    WholeTyping(QDateTimeEdit* box, FieldLink* link, platform::FieldType type);

    // True when the key was taken here (typing, Backspace in it, Enter on it, or a key that
    // types nothing on its own while typing).
    bool keyPress(QKeyEvent* event);
    // Around the box's own focus-out, which puts its last value back.
    void beforeFocusOut();
    void afterFocusOut();
    bool typing() const { return m_typed.has_value(); }
    // The value typed: a QDate or QTime, invalid when the text is none the box can hold.
    QVariant typedValue() const;
    // Throws the refusal of a text typed that is no value.
    void check() const;
    // The refusal of a text typed that is no value, naming the box `caption`; empty when
    // nothing is typed or it is a value.
    QString fault(const QString& caption) const;
    // A value typed taken into the box; else its fault.
    QString take(const QString& caption)
    {
        takeTyped();
        return fault(caption);
    }
    void reset() { m_typed.reset(); }

private:
    bool typesHere(const QKeyEvent* event) const;
    // Shows the value typed in the box's own form, when it is one.
    void takeTyped();
    void showTyped();

    QDateTimeEdit* m_box;
    QLineEdit* m_edit;   // the box's own line
    FieldLink* m_link;
    platform::FieldType m_type;
    std::optional<QString> m_typed;   // the text typed since the box showed a value
};

// A date is typed month first ("12/31/2026", "2/29/2028", "12312026"; a year of two digits is
// one from 1950 to 2049); a day that does not exist is no date. An empty date shows blank.
// A box bound to no field (a dialog's) takes a date typed the same way; its dialog takes it, or
// refuses what is no date, on OK with typedDatesTaken.
class DbDateEdit : public DataAware<QDateEdit> {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    // What was typed taken into the box, or why it is no date, naming the box `caption`.
    QString takeTyped(const QString& caption) { return m_typing.take(caption); }
    // What was typed and refused shown again, as the box's own focus handling redraws it.
    void showRefused() { m_typing.afterFocusOut(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WholeTyping m_typing;
};

// A time is typed as the screens write one ("1:00:00 AM", "1:00 PM") or on the 24-hour clock
// ("13:00", "1:00"); "24:00" is no time of day.
class DbTimeEdit : public DataAware<QTimeEdit> {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);
    QString takeTyped(const QString& caption) { return m_typing.take(caption); }
    void showRefused() { m_typing.afterFocusOut(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WholeTyping m_typing;
};

// Numbers with `decimals` places (0: whole numbers). A number typed past the range is kept
// as typed, shown and written to the field, where the table's check refuses it naming the
// field: never cut to the digits that fit ("100" in 0-99 is not 10), and never shown as
// another number than the one a post would store.
// A text that is no number of the box's form ("12,50", "1e5") is kept as typed and refused
// the same way, never read as another number (1250, 15). A box emptied holds 0 where its
// range takes 0, and is refused, kept empty, where it does not ("5 to 60"); it never gets the
// number it held before back without a word. A "-" typed where the range starts above 0 is
// kept, for what follows it to be refused in words.
// A box bound to no field (a dialog's) keeps a number typed past the range the same way;
// its dialog refuses it on OK with rangeFault, naming the box as the dialog shows it.
class DbSpinEdit : public DataAware<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget* parent = nullptr);
    // Empty while the box's number lies within its range; else the one reading's refusal of
    // what was typed (platform::readNumber), naming the box `caption`: no number, more
    // decimals than the box takes, no whole number, past either end of the range.
    QString rangeFault(const QString& caption) const;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QString textFromValue(double value) const override;
    void stepBy(int steps) override;
    // Room for the widest end of the range and one digit more: a number typed past the
    // range stays shown, whole, until it is refused.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The number `text` holds when it lies past the range; nothing otherwise.
    std::optional<double> pastRange(const QString& text) const;
    // True when `text` can be no number of the box's form, however it goes on.
    bool isMistyped(const QString& text) const;
    // True while the box is left empty where its range holds no 0 (to be refused).
    bool emptied() const;
    // What the box takes: its decimals and its range.
    platform::NumberRule ownRule() const;

    std::optional<double> m_typedPastRange;   // what the user typed, kept for the field
    std::optional<QString> m_mistyped;        // a text typed that is no number, kept to refuse
    std::optional<QString> m_typed;           // what the user typed, as he typed it (the box reshows a number its way)
    double m_lastValue = 0;                    // the box's own number when it last changed
};

// The dates and times typed into `boxes` (a dialog's DbDateEdit and DbTimeEdit boxes) taken
// into them; false when one holds a text that is no date or time, which is told by the name
// the box is known by (its accessible name) and the box given the focus, the text kept.
bool typedDatesTaken(std::initializer_list<QDateTimeEdit*> boxes);

}  // namespace kit
