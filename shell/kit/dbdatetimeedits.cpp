#include "shell/kit/dbdatetimeedits.h"

#include "shell/kit/numberreader.h"

#include "platform/desktop/dialogservice.h"
#include "platform/table/fielddef.h"
#include "platform/table/tableerror.h"
#include "platform/text/messagetext.h"
#include "shell/kit/fieldformat.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {
// A blank editor sits on its minimum, shown as a blank text.
const QDate kNoDate(1752, 9, 14);
}  // namespace

WholeTyping::WholeTyping(QDateTimeEdit* box, FieldLink* link, platform::FieldType type)
    : m_box(box), m_edit(box->findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"))), m_link(link), m_type(type)
{
    // the box reads its text only when it is left or Enter pressed: read as it is typed, a
    // day its month has not ("2/29/2027") would be shown as the month's last
    box->setKeyboardTracking(false);
}

bool WholeTyping::typesHere(const QKeyEvent* event) const
{
    const QString key = event->text();
    if (key.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = key.front();
    if (c.isDigit())
        return true;
    return m_type == platform::FieldType::Date ? QStringLiteral("/-").contains(c) : QStringLiteral(": aApPmM").contains(c);
}

QVariant WholeTyping::typedValue() const
{
    if (!m_typed)
        return {};
    QString text = m_typed->trimmed();
    if (m_type == platform::FieldType::Date) {
        // a date typed as its eight digits, month first, as the box's sections took it
        static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
        if (eightDigits.match(text).hasMatch())
            text = text.insert(4, QLatin1Char('/')).insert(2, QLatin1Char('/'));
        // a year of two digits is one from 1950 to 2049
        static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2}/\\d{1,2}/)(\\d{2})$"));
        if (const QRegularExpressionMatch year = shortYear.match(text); year.hasMatch())
            text = year.captured(1) + QString::number(year.captured(2).toInt() + (year.captured(2).toInt() < 50 ? 2000 : 1900));
    }
    const QVariant v = valueFromText(platform::FieldDef{QString(), m_type}, text);
    if (m_type == platform::FieldType::Date) {
        // a date the box cannot show is none it can hold
        const bool shown = v.typeId() == QMetaType::QDate && v.toDate() > m_box->minimumDate()
                           && v.toDate() <= m_box->maximumDate();
        return shown ? v : QVariant();
    }
    return v.typeId() == QMetaType::QTime ? v : QVariant();
}

void WholeTyping::check() const
{
    if (!m_typed || typedValue().isValid())
        return;
    // the form the box takes (a date box over a date-and-time field takes a date)
    const platform::FieldDef taken{m_link->dataField(), m_type};
    throw platform::TableError(platform::TableError::BadValue,
                               platform::doesNotFit(*m_typed, m_link->dataField(), platform::takesInWords(taken)),
                               m_link->dataField());
}

QString WholeTyping::fault(const QString& caption) const
{
    if (!m_typed || typedValue().isValid())
        return {};
    return platform::doesNotFit(*m_typed, caption, platform::takesInWords(platform::FieldDef{caption, m_type}));
}

void WholeTyping::takeTyped()
{
    const QVariant typed = typedValue();
    if (!typed.isValid())
        return;
    m_typed.reset();
    if (m_type == platform::FieldType::Date)
        m_box->setDate(typed.toDate());
    else
        m_box->setTime(typed.toTime());
}

bool WholeTyping::keyPress(QKeyEvent* event)
{
    if (m_typed && isModifierKey(event)) {
        event->accept();
        return true;
    }
    const bool typed = typesHere(event);
    if (!m_box->isReadOnly() && (typed || (m_typed && event->key() == Qt::Key_Backspace))) {
        if (!m_typed && !m_link->userEdited())
            return true;
        QString text = m_typed.value_or(QString());
        if (typed)
            text += event->text();
        else
            text.chop(1);
        m_typed = text;
        showTyped();
        event->accept();
        return true;
    }
    if (m_typed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        takeTyped();
        if (!m_link->bound()) {
            // a dialog's box: a value goes on with Enter to its dialog; what is none is told
            // here, by the name the box is known by, and kept to mend
            if (!m_typed)
                return false;
            const QString refusal = fault(m_box->accessibleName());
            tellRefusal(m_box, [&] {
                platform::messageDlg(refusal, platform::MessageKind::Error, platform::MessageButton::Ok);
            });
            event->accept();
            return true;
        }
        if (m_typed)
            m_link->commit();   // refused in words, the text kept
        event->accept();
        return true;
    }
    if (m_typed && event->key() != Qt::Key_Escape) {
        // an arrow or another key steps from the value typed, or from the box's own value
        // when what was typed is none
        takeTyped();
        m_typed.reset();
        m_edit->setText(m_box->locale().toString(m_box->dateTime(), m_box->displayFormat()));
    }
    return false;
}

// The box's own check of its line, and the box reading the line as it changes, would mend
// the text as it is set (a day past the month's last made the last): what was typed is shown
// as it stands. The box reads it when it is left or Enter pressed.
void WholeTyping::showTyped()
{
    const QValidator* check = m_edit->validator();
    m_edit->setValidator(nullptr);
    m_edit->setText(*m_typed);
    m_edit->setValidator(check);
}

void WholeTyping::beforeFocusOut()
{
    takeTyped();
}

void WholeTyping::afterFocusOut()
{
    if (m_typed) {
        // the box put its last value back: show what is refused, the box no longer reading it
        const QSignalBlocker quiet(m_edit);
        showTyped();
    }
}

DbDateEdit::DbDateEdit(QWidget* parent)
    : DataAware<QDateEdit>(parent), m_typing(this, m_link, platform::FieldType::Date)
{
    setCalendarPopup(true);
    setDisplayFormat(QLatin1String(kDateFormat));
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    m_link->showValue = [this](const QVariant& v) {
        m_typing.reset();
        setDate(v.isNull() ? kNoDate : v.toDate());
    };
    m_link->readControl = [this] {
        const QDate shown = m_typing.typing() ? m_typing.typedValue().toDate() : date();
        return shown.isValid() && shown != kNoDate ? QVariant(shown) : QVariant();
    };
    m_link->checkControl = [this] { m_typing.check(); };
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_link->loading())
            m_link->userEdited();
    });
    // a day picked from the calendar replaces what was typed
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { m_typing.reset(); });
    connect(calendarWidget(), &QCalendarWidget::activated, this, [this] { m_typing.reset(); });
    writeOnEnter();
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_typing.keyPress(event))
        DataAware<QDateEdit>::keyPressEvent(event);
}

void DbDateEdit::focusOutEvent(QFocusEvent* event)
{
    m_typing.beforeFocusOut();
    DataAware<QDateEdit>::focusOutEvent(event);
    m_typing.afterFocusOut();
}

DbTimeEdit::DbTimeEdit(QWidget* parent)
    : DataAware<QTimeEdit>(parent), m_typing(this, m_link, platform::FieldType::Time)
{
    setDisplayFormat(QLatin1String(kTimeFormat));
    m_link->showValue = [this](const QVariant& v) {
        m_typing.reset();
        setTime(v.isNull() ? QTime(0, 0) : v.toTime());
    };
    m_link->readControl = [this] { return QVariant(m_typing.typing() ? m_typing.typedValue().toTime() : time()); };
    m_link->checkControl = [this] { m_typing.check(); };
    connect(this, &QTimeEdit::timeChanged, this, [this] {
        if (!m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

void DbTimeEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_typing.keyPress(event))
        DataAware<QTimeEdit>::keyPressEvent(event);
}

void DbTimeEdit::focusOutEvent(QFocusEvent* event)
{
    m_typing.beforeFocusOut();
    DataAware<QTimeEdit>::focusOutEvent(event);
    m_typing.afterFocusOut();
}

DbSpinEdit::DbSpinEdit(QWidget* parent) : DataAware<QDoubleSpinBox>(parent)
{
    setDecimals(0);
    setRange(-1e12, 1e12);
    m_link->showValue = [this](const QVariant& v) {
        m_typedPastRange.reset();
        m_mistyped.reset();
        m_typed.reset();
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
    // what was typed is read as every number a user types is, against the box's own range
    m_link->typedText = [this] { return m_typed.value_or(lineEdit()->text()); };
    m_link->ownNumberRule = [this] { return std::optional<platform::NumberRule>(ownRule()); };
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double number) {
        if (m_link->loading())
            return;
        // An arrow or a number within the range replaces a number typed past it; Enter on
        // that number says "changed" with the box's own number unchanged, which keeps it.
        if ((m_typedPastRange || m_mistyped || emptied()) && number != m_lastValue) {
            m_typedPastRange.reset();
            m_mistyped.reset();
            m_typed.reset();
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
        m_typed = text;
        m_typedPastRange = pastRange(text);
        m_mistyped = isMistyped(text) ? std::optional<QString>(text) : std::nullopt;
        if ((m_typedPastRange || m_mistyped || text.trimmed().isEmpty()) && !m_link->loading())
            m_link->userEdited();
    });
    writeOnEnter();
}

void DbSpinEdit::stepBy(int steps)
{
    m_typed.reset();   // an arrow, a key or the wheel steps the box's own number, as it shows it
    DataAware<QDoubleSpinBox>::stepBy(steps);
}

namespace {

// The digits of `number` from its first one not 0.
int significantDigits(const QString& number)
{
    int digits = 0;
    for (const QChar c : number)
        if (c.isDigit() && (digits > 0 || c != QLatin1Char('0')))
            ++digits;
    return digits;
}

}  // namespace

QString DbSpinEdit::textFromValue(double value) const
{
    // The spin box shows its own last number within the range once the box is left: while
    // a number typed past it is what the field gets, that number is shown instead.
    if (m_mistyped && value == this->value())
        return *m_mistyped;
    if (emptied() && value == this->value())
        return {};   // emptied where the range holds no 0: kept empty for its refusal
    if (m_typedPastRange && value == this->value()) {
        // more digits than a double holds (21 digits) would show as another number: as typed
        if (m_typed && significantDigits(*m_typed) > 15)
            return m_typed->trimmed();
        return QDoubleSpinBox::textFromValue(*m_typedPastRange);
    }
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

platform::NumberRule DbSpinEdit::ownRule() const
{
    qint64 scale = 1;
    for (int d = 0; d < decimals(); ++d)
        scale *= 10;
    platform::NumberRule rule = platform::numberRule(decimals(), qint64(std::ceil(minimum() * double(scale) - 1e-6)),
                                                     qint64(std::floor(maximum() * double(scale) + 1e-6)));
    rule.ofRegister = false;
    return rule;
}

QString DbSpinEdit::rangeFault(const QString& caption) const
{
    if (!m_mistyped && !m_typedPastRange)
        return {};
    return platform::readNumber(m_typed.value_or(lineEdit()->text()), ownRule(), boxName(caption)).refusal;
}

bool typedDatesTaken(std::initializer_list<QDateTimeEdit*> boxes)
{
    for (QDateTimeEdit* box : boxes) {
        QString refusal;
        if (auto* date = qobject_cast<DbDateEdit*>(box))
            refusal = date->takeTyped(box->accessibleName());
        else if (auto* time = qobject_cast<DbTimeEdit*>(box))
            refusal = time->takeTyped(box->accessibleName());
        if (!refusal.isEmpty()) {
            tellRefusal(box, [&] { platform::messageDlg(refusal, platform::MessageKind::Error, platform::MessageButton::Ok); });
            if (auto* date = qobject_cast<DbDateEdit*>(box))
                date->showRefused();
            else if (auto* time = qobject_cast<DbTimeEdit*>(box))
                time->showRefused();
            return false;
        }
    }
    return true;
}

// The spin box's own fixup takes a thousands separator out ("12,50" becomes 1250): a text
// that is no number of the box's form is kept as typed, for the check to refuse.
void DbSpinEdit::fixup(QString& input) const
{
    // An emptied box holds nothing, 0, where its range takes 0 (never the number it held
    // before, given back without a word); elsewhere it stays empty and is refused.
    if (input.trimmed().isEmpty() && minimum() <= 0 && maximum() >= 0) {
        input = QDoubleSpinBox::textFromValue(0);
        return;
    }
    if (!isMistyped(input))
        QDoubleSpinBox::fixup(input);
}

bool DbSpinEdit::emptied() const
{
    return m_typed && m_typed->trimmed().isEmpty() && !(minimum() <= 0 && maximum() >= 0);
}

QValidator::State DbSpinEdit::validate(QString& input, int& pos) const
{
    if (isMistyped(input))
        return QValidator::Intermediate;
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    // a sign the range holds no number of ("-" where it starts above 0) is typed, not dropped:
    // what follows it is refused in words as the box is left
    const QString sign = input.trimmed();
    const bool signPastRange = (sign == QLatin1String("-") && minimum() > 0) || (sign == QLatin1String("+") && maximum() < 0);
    return state == QValidator::Invalid && (pastRange(input) || signPastRange) ? QValidator::Intermediate : state;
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
