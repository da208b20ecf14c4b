#pragma once
// A box of a window's own that takes a number, with no field behind it (a count or a code a
// dialog asks for, a range a report is polled over, a drop-down typed into): what is typed is
// read by the one reader (platform/text/numberreading.h), held exactly or refused as the box
// is left, once, naming the box as the window shows it, quoting the text and saying the rule;
// the text stays for the user to mend. The window reads the box through it again when it is
// used (OK), so a box never left is refused there in the same words. No key is dropped as it
// is typed.

#include "shell/kit/numberreader.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

namespace kit {

class NumberBox : public QObject {
public:
    // `rule`, asked each time the box is read: what the box takes now (its ends may follow
    // another box, a register's record). `needsValue`: an empty box is refused too.
    NumberBox(QLineEdit* box, const QString& caption, std::function<NumberRule()> rule, bool needsValue = true);
    // A drop-down typed into: its line edit is the box, the drop-down holds the focus.
    NumberBox(QComboBox* box, const QString& caption, std::function<NumberRule()> rule, bool needsValue = true);

    // What the box holds, read now (a refusal in `refusal`, naming the box).
    TypedNumber read() const;
    // The number the box holds, in units of the rule's last decimal; nothing, after telling
    // the refusal and giving the box the focus back, when it is refused.
    std::optional<qint64> taken();
    // Why the box's text is refused; empty when it is held.
    QString refusal() const;

    QLineEdit* box() const { return m_box; }
    void setCaption(const QString& caption) { m_caption = caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control() const;
    void tell(const QString& refusal);

    QPointer<QLineEdit> m_box;
    QPointer<QComboBox> m_combo;
    QString m_caption;
    std::function<NumberRule()> m_rule;
    bool m_needsValue;
};

}  // namespace kit
