#include "shell/kit/numberbox.h"

#include "platform/desktop/dialogservice.h"
#include "shell/kit/dataaware.h"
#include "shell/kit/refusal.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QLineEdit>

namespace kit {

NumberBox::NumberBox(QLineEdit* box, const QString& caption, std::function<NumberRule()> rule, bool needsValue)
    : QObject(box), m_box(box), m_caption(caption), m_rule(std::move(rule)), m_needsValue(needsValue)
{
    box->installEventFilter(this);
}

NumberBox::NumberBox(QComboBox* box, const QString& caption, std::function<NumberRule()> rule, bool needsValue)
    : QObject(box), m_box(box->lineEdit()), m_combo(box), m_caption(caption), m_rule(std::move(rule)),
      m_needsValue(needsValue)
{
    Q_ASSERT(m_box);
    box->installEventFilter(this);
}

QWidget* NumberBox::control() const
{
    return m_combo ? static_cast<QWidget*>(m_combo) : m_box;
}

TypedNumber NumberBox::read() const
{
    const QString text = m_box->text();
    const NumberRule rule = m_rule();
    TypedNumber read = readNumber(text, rule, boxName(m_caption));
    if (read.read() && read.empty && m_needsValue) {
        read.units.reset();
        read.refusal = rule.least > std::numeric_limits<qint64>::min() && rule.most < std::numeric_limits<qint64>::max()
                           ? QStringLiteral("%1 must have a value from %2 to %3")
                                 .arg(boxName(m_caption), unitsText(rule.least, rule.decimals),
                                      unitsText(rule.most, rule.decimals))
                           : QStringLiteral("%1 must have a value").arg(boxName(m_caption));
    }
    return read;
}

QString NumberBox::refusal() const
{
    return read().refusal;
}

void NumberBox::tell(const QString& refusal)
{
    tellRefusal(control(), [&] { platform::messageDlg(refusal, platform::MessageKind::Error, platform::MessageButton::Ok); });
}

std::optional<qint64> NumberBox::taken()
{
    const TypedNumber typed = read();
    if (typed.read())
        return typed.units;
    tell(typed.refusal);
    return std::nullopt;
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control() || !leavesControl(event))
        return QObject::eventFilter(watched, event);
    // the box hears it is left first (its cursor and selection go), then it is read: a
    // refusal gives it the focus back as a box that is no longer being left
    QWidget* left = control();
    left->removeEventFilter(this);
    QCoreApplication::sendEvent(left, event);
    left->installEventFilter(this);
    // left for another control of its window, after typing: read as it is left; a box only
    // passed through is read when the window uses it
    if (m_box && m_box->isEnabled() && m_box->isModified() && !refusedLeaving(left) && !left->hasFocus())
        if (const QString why = refusal(); !why.isEmpty())
            tell(why);
    forgetRefusalOf(left);
    return true;
}

}  // namespace kit
