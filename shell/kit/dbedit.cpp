#include "shell/kit/dbedit.h"

#include "platform/text/messagetext.h"
#include "shell/kit/fieldformat.h"
#include "shell/kit/typedvalue.h"

#include <algorithm>

namespace kit {

DbEdit::DbEdit(QWidget* parent) : DataAware<QLineEdit>(parent)
{
    m_link->showValue = [this](const QVariant& v) {
        const platform::FieldDef* f = m_link->fieldDef();
        setText(f ? kit::displayText(*f, v, m_format) : QString());
        setModified(false);
        fitLongestValue();   // the field is known once its table is open
    };
    m_link->readControl = [this]() -> QVariant {
        const platform::FieldDef* f = m_link->fieldDef();
        return f ? valueFromText(*f, text()) : QVariant(text());
    };
    m_link->checkControl = [this] {
        // past the box's limit or its picture it is refused here; a text longer than its
        // column the table refuses itself; each names the field
        if (text().size() > m_maxLength)
            throw platform::TableError(platform::TableError::BadValue,
                                       platform::longerThan(text(), m_maxLength, m_link->dataField()), m_link->dataField());
        // a number its picture's rule reads ("+1") is the number, written to a number field
        const platform::FieldDef* f = m_link->fieldDef();
        const std::optional<platform::NumberRule> number = m_mask.numberRule();
        const bool read = number && f && columnNumberRule(*f) && !text().trimmed().isEmpty()
                          && platform::readNumber(text(), *number, {}).read();
        if (!read && !fits(m_mask, m_allowIncomplete, text()))
            throw platform::TableError(platform::TableError::BadValue,
                                       pictureRefusal(text(), m_mask, m_link->dataField()), m_link->dataField());
    };
    m_link->typedText = [this] { return text(); };
    // a picture of a number says what the box takes: read as every number typed is
    m_link->ownNumberRule = [this] { return m_mask.numberRule(); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->userEdited(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { m_link->commit(); });
}

void DbEdit::setDisplayFormat(const QString& format)
{
    m_format = format;
    m_link->displayFormat = format;
    m_link->reload();
}

void DbEdit::setPictureMask(const QString& mask, bool autoFill, bool allowIncomplete)
{
    m_mask = PictureMask(mask);
    m_allowIncomplete = allowIncomplete;
    delete validator();
    setValidator(mask.isEmpty() ? nullptr : new PictureMaskValidator(m_mask, autoFill, this));
    fitLongestValue();
}

void DbEdit::setMaxLength(int length)
{
    m_maxLength = length;
    fitLongestValue();
}

QString DbEdit::longestValue() const
{
    if (const platform::FieldDef* f = m_link->fieldDef())
        return kit::longestValue(*f, m_mask.picture());
    if (const QString longest = m_mask.longestValue(); !longest.isEmpty())
        return longest;
    return maxLength() < 32767 ? textSample(maxLength()) : QString();
}

void DbEdit::fitLongestValue()
{
    const QString longest = longestValue();
    if (longest != m_longest) {
        m_longest = longest;
        updateGeometry();
    }
}

QSize DbEdit::sizeHint() const
{
    QSize hint = QLineEdit::sizeHint();
    if (m_longest.isEmpty())
        return hint;
    // the line edit's own hint is seventeen "x" wide inside its frame and margins
    const QFontMetrics fm = fontMetrics();
    const int chrome = hint.width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    hint.setWidth(std::max(hint.width(), chrome + fm.horizontalAdvance(m_longest) + 1));   // and the cursor
    return hint;
}

}  // namespace kit
