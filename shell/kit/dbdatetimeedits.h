#pragma once
// Date, time and number editors bound to one field. An empty field shows as blank.

#include "shell/kit/dataaware.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QTimeEdit>
#include <optional>

namespace kit {

class DbDateEdit : public DataAware<QDateEdit> {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

protected:
    // A blank date has no sections to type into: the first digit typed starts from today's
    // date, its month section taking the digit. A date typed whole ("12/31/2026") from the
    // month section is the date stored, whether or not the box was blank.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_movedOnByDigits = false;   // the last key filled a section and moved to the next
};

// A time is typed whole, as the screens write one ("1:00:00 AM", "1:00 PM") or on the 24-hour
// clock ("13:00", "1:00"): the box's own sections would read "13" as 1 and "24:00" as 2:00.
// What is typed is taken when the box is left or Enter pressed; a text that is no time of
// day ("24:00") is refused in words showing the form, never stored as another time. The
// arrows still step the section under the cursor.
class DbTimeEdit : public DataAware<QTimeEdit> {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The time typed; invalid while none is typed or the text is no time of day.
    QTime typedTime() const;
    // Shows the time typed in the box's own form, when it is one.
    void takeTyped();

    std::optional<QString> m_typed;   // the text typed since the box showed a time
};

// Numbers with `decimals` places (0: whole numbers). A number typed past the range is kept
// as typed, shown and written to the field, where the table's check refuses it naming the
// field: never cut to the digits that fit ("100" in 0-99 is not 10), and never shown as
// another number than the one a post would store.
// A text that is no number of the box's form ("12,50", "1e5") is kept as typed and refused
// the same way, never read as another number (1250, 15).
// A box bound to no field (a dialog's) keeps a number typed past the range the same way;
// its dialog refuses it on OK with rangeFault, naming the box as the dialog shows it.
class DbSpinEdit : public DataAware<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget* parent = nullptr);
    // Empty while the box's number lies within its range; else "<caption>: <number> is not
    // between <lowest> and <highest>" (so for a text that is no number of its form).
    QString rangeFault(const QString& caption) const;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QString textFromValue(double value) const override;
    // Room for the widest end of the range and one digit more: a number typed past the
    // range stays shown, whole, until it is refused.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The number `text` holds when it lies past the range; nothing otherwise.
    std::optional<double> pastRange(const QString& text) const;
    // True when `text` can be no number of the box's form, however it goes on.
    bool isMistyped(const QString& text) const;

    std::optional<double> m_typedPastRange;   // what the user typed, kept for the field
    std::optional<QString> m_mistyped;        // a text typed that is no number, kept to refuse
    double m_lastValue = 0;                    // the box's own number when it last changed
};

// "<name>: <value> is not between <lowest> and <highest>": the one wording of a number
// refused for lying past the range of its box.
QString notBetween(const QString& name, const QString& value, double lowest, double highest, int decimals);

}  // namespace kit
