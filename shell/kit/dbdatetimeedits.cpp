#include "shell/kit/dbdatetimeedits.h"

#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"
#include "shell/kit/fieldformat.h"

#include <QKeyEvent>
#include <QRegularExpression>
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
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.front().isDigit();
    const bool separator = typed.size() == 1 && typed.front().isPunct();
    // A section filled by its digits moves on by itself; the "/" typed after it, as a date is
    // written, must not move on once more ("12/31/2026" would put 31 into the year).
    if (separator && m_movedOnByDigits) {
        m_movedOnByDigits = false;
        event->accept();
        return;
    }
    const bool blank = date() == minimumDate() && !specialValueText().isEmpty();
    if (blank && !isReadOnly() && digit) {
        setDate(std::clamp(QDate::currentDate(), minimumDate().addDays(1), maximumDate()));
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    const int section = currentSectionIndex();
    DataAware<QDateEdit>::keyPressEvent(event);
    m_movedOnByDigits = digit && currentSectionIndex() != section;
}

DbTimeEdit::DbTimeEdit(QWidget* parent) : DataAware<QTimeEdit>(parent)
{
    setDisplayFormat(QLatin1String(kTimeFormat));
    m_link->showValue = [this](const QVariant& v) {
        m_typed.reset();
        setTime(v.isNull() ? QTime(0, 0) : v.toTime());
    };
    m_link->readControl = [this] { return QVariant(m_typed ? typedTime() : time()); };
    m_link->checkControl = [this] {
        if (m_typed && !typedTime().isValid()) {
            const platform::FieldDef* f = m_link->fieldDef();
            throw platform::TableError(platform::TableError::BadValue,
                                       platform::doesNotFit(*m_typed, m_link->dataField(),
                                                            f ? platform::takesInWords(*f) : QString()),
                                       m_link->dataField());
        }
    };
    connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (!m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

QTime DbTimeEdit::typedTime() const
{
    if (!m_typed)
        return {};
    const QVariant v = valueFromText(platform::FieldDef{QString(), platform::FieldType::Time}, *m_typed);
    return v.typeId() == QMetaType::QTime ? v.toTime() : QTime();
}

void DbTimeEdit::takeTyped()
{
    const QTime typed = typedTime();
    if (!typed.isValid())
        return;
    m_typed.reset();
    setTime(typed);
}

void DbTimeEdit::keyPressEvent(QKeyEvent* event)
{
    const QString key = event->text();
    const bool typing = key.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                        && (key.front().isDigit() || QStringLiteral(": aApPmM").contains(key.front()));
    if (!isReadOnly() && (typing || (m_typed && event->key() == Qt::Key_Backspace))) {
        if (!m_typed && !m_link->userEdited())
            return;
        QString text = m_typed.value_or(QString());
        if (typing)
            text += key;
        else
            text.chop(1);
        m_typed = text;
        lineEdit()->setText(text);
        event->accept();
        return;
    }
    if (m_typed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        takeTyped();
        if (m_typed)
            m_link->commit();   // refused in words, the text kept
        event->accept();
        return;
    }
    if (m_typed && event->key() != Qt::Key_Escape) {
        // an arrow or another key steps from the time typed, or from the box's own time
        // when what was typed is none
        takeTyped();
        m_typed.reset();
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    DataAware<QTimeEdit>::keyPressEvent(event);
}

void DbTimeEdit::focusOutEvent(QFocusEvent* event)
{
    takeTyped();
    DataAware<QTimeEdit>::focusOutEvent(event);
    if (m_typed)
        lineEdit()->setText(*m_typed);   // the box put its last time back: show what is refused
}

DbSpinEdit::DbSpinEdit(QWidget* parent) : DataAware<QDoubleSpinBox>(parent)
{
    setDecimals(0);
    setRange(-1e12, 1e12);
    m_link->showValue = [this](const QVariant& v) {
        m_typedPastRange.reset();
        m_mistyped.reset();
        setValue(v.toDouble());
        m_lastValue = value();
    };
    m_link->readControl = [this]() -> QVariant {
        const double number = m_typedPastRange.value_or(value());
        if (decimals() == 0)
            return qint64(number);
        return number;
    };
    m_link->checkControl = [this] {
        if (m_mistyped)
            throw platform::TableError(platform::TableError::BadValue, rangeFault(m_link->dataField()),
                                       m_link->dataField());
    };
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double number) {
        if (m_link->loading())
            return;
        // An arrow or a number within the range replaces a number typed past it; Enter on
        // that number says "changed" with the box's own number unchanged, which keeps it.
        if ((m_typedPastRange || m_mistyped) && number != m_lastValue) {
            m_typedPastRange.reset();
            m_mistyped.reset();
            lineEdit()->setText(textFromValue(number));
        }
        m_lastValue = number;
        m_link->userEdited();
    });
    // The spin box puts its last value back when it loses a number past its range: the
    // number typed is kept apart for the field.
    // So is a text that is no number of the box's form ("12,50", "1e5"), for the check to
    // refuse in words: read with a thousands separator, or with the "e" dropped, it would
    // be another number.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_typedPastRange = pastRange(text);
        m_mistyped = isMistyped(text) ? std::optional<QString>(text) : std::nullopt;
        if ((m_typedPastRange || m_mistyped) && !m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

QString DbSpinEdit::textFromValue(double value) const
{
    // The spin box shows its own last number within the range once the box is left: while
    // a number typed past it is what the field gets, that number is shown instead.
    if (m_mistyped && value == this->value())
        return *m_mistyped;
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
    if (m_mistyped)
        return notBetween(caption, *m_mistyped, minimum(), maximum(), decimals());
    if (!m_typedPastRange)
        return {};
    return notBetween(caption, QDoubleSpinBox::textFromValue(*m_typedPastRange), minimum(), maximum(), decimals());
}

QString notBetween(const QString& name, const QString& value, double lowest, double highest, int decimals)
{
    return QStringLiteral("%1: %2 is not between %3 and %4")
        .arg(name, value, QString::number(lowest, 'f', decimals), QString::number(highest, 'f', decimals));
}

// The spin box's own fixup takes a thousands separator out ("12,50" becomes 1250): a text
// that is no number of the box's form is kept as typed, for the check to refuse.
void DbSpinEdit::fixup(QString& input) const
{
    if (!isMistyped(input))
        QDoubleSpinBox::fixup(input);
}

QValidator::State DbSpinEdit::validate(QString& input, int& pos) const
{
    if (isMistyped(input))
        return QValidator::Intermediate;
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    return state == QValidator::Invalid && pastRange(input) ? QValidator::Intermediate : state;
}

bool DbSpinEdit::isMistyped(const QString& text) const
{
    // digits with a sign before them and, in a box with decimals, one point and at most that
    // many decimals; what is still being typed ("", "-", "1.") is no mistake yet
    const QString point = QRegularExpression::escape(locale().decimalPoint());
    const QString decimalsPart = decimals() > 0 ? QStringLiteral("(%1\\d{0,%2})?").arg(point).arg(decimals()) : QString();
    const QRegularExpression number(QStringLiteral("^[+-]?\\d*%1$").arg(decimalsPart));
    return !number.match(text.trimmed()).hasMatch();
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
