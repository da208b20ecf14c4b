#include "shell/kit/dbdatetimeedits.h"

#include "shell/kit/fieldformat.h"

#include <QKeyEvent>
#include <algorithm>

namespace kit {

namespace {
// A blank editor sits on its minimum, shown as a blank text.
const QDate kNoDate(1752, 9, 14);
}  // namespace

DbDateEdit::DbDateEdit(QWidget* parent) : DataAware<QDateEdit>(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLatin1String(kDateFormat));
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    m_link->showValue = [this](const QVariant& v) { setDate(v.isNull() ? kNoDate : v.toDate()); };
    m_link->readControl = [this] { return date() == kNoDate ? QVariant() : QVariant(date()); };
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool blank = date() == minimumDate() && !specialValueText().isEmpty();
    if (blank && !isReadOnly() && !event->text().isEmpty() && event->text().front().isDigit()) {
        setDate(std::clamp(QDate::currentDate(), minimumDate().addDays(1), maximumDate()));
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    DataAware<QDateEdit>::keyPressEvent(event);
}

DbTimeEdit::DbTimeEdit(QWidget* parent) : DataAware<QTimeEdit>(parent)
{
    setDisplayFormat(QLatin1String(kTimeFormat));
    m_link->showValue = [this](const QVariant& v) { setTime(v.isNull() ? QTime(0, 0) : v.toTime()); };
    m_link->readControl = [this] { return QVariant(time()); };
    connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (!m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

DbSpinEdit::DbSpinEdit(QWidget* parent) : DataAware<QDoubleSpinBox>(parent)
{
    setDecimals(0);
    setRange(-1e12, 1e12);
    m_link->showValue = [this](const QVariant& v) {
        m_typedPastRange.reset();
        setValue(v.toDouble());
        m_lastValue = value();
    };
    m_link->readControl = [this]() -> QVariant {
        const double number = m_typedPastRange.value_or(value());
        if (decimals() == 0)
            return qint64(number);
        return number;
    };
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double number) {
        if (m_link->loading())
            return;
        // An arrow or a number within the range replaces a number typed past it; Enter on
        // that number says "changed" with the box's own number unchanged, which keeps it.
        if (m_typedPastRange && number != m_lastValue) {
            m_typedPastRange.reset();
            lineEdit()->setText(textFromValue(number));
        }
        m_lastValue = number;
        m_link->userEdited();
    });
    // The spin box puts its last value back when it loses a number past its range: the
    // number typed is kept apart for the field.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_typedPastRange = pastRange(text);
        if (m_typedPastRange && !m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

QString DbSpinEdit::textFromValue(double value) const
{
    // The spin box shows its own last number within the range once the box is left: while
    // a number typed past it is what the field gets, that number is shown instead.
    if (m_typedPastRange && value == this->value())
        return QDoubleSpinBox::textFromValue(*m_typedPastRange);
    return QDoubleSpinBox::textFromValue(value);
}

QSize DbSpinEdit::sizeHint() const
{
    QSize hint = QDoubleSpinBox::sizeHint();
    hint.rwidth() += fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return hint;
}

QSize DbSpinEdit::minimumSizeHint() const
{
    QSize hint = QDoubleSpinBox::minimumSizeHint();
    hint.rwidth() += fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return hint;
}

QString DbSpinEdit::rangeFault(const QString& caption) const
{
    if (!m_typedPastRange)
        return {};
    return notBetween(caption, QDoubleSpinBox::textFromValue(*m_typedPastRange), minimum(), maximum(), decimals());
}

QString notBetween(const QString& name, const QString& value, double lowest, double highest, int decimals)
{
    return QStringLiteral("%1: %2 is not between %3 and %4")
        .arg(name, value, QString::number(lowest, 'f', decimals), QString::number(highest, 'f', decimals));
}

QValidator::State DbSpinEdit::validate(QString& input, int& pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    return state == QValidator::Invalid && pastRange(input) ? QValidator::Intermediate : state;
}

std::optional<double> DbSpinEdit::pastRange(const QString& text) const
{
    bool ok = false;
    const QString number = text.trimmed();
    const double value = locale().toDouble(number, &ok);
    const qsizetype point = number.indexOf(locale().decimalPoint());
    if (!ok || (point >= 0 && number.size() - point - 1 > decimals()))
        return std::nullopt;
    if (value >= minimum() && value <= maximum())
        return std::nullopt;
    return value;
}

}  // namespace kit
