#include "shell/kit/dbedit.h"

#include "shell/kit/fieldformat.h"

namespace kit {

DbEdit::DbEdit(QWidget* parent) : DataAware<QLineEdit>(parent)
{
    m_link->showValue = [this](const QVariant& v) {
        const platform::FieldDef* f = m_link->fieldDef();
        setText(f ? kit::displayText(*f, v) : QString());
        setModified(false);
    };
    m_link->readControl = [this]() -> QVariant {
        const platform::FieldDef* f = m_link->fieldDef();
        return f ? valueFromText(*f, text()) : QVariant(text());
    };
    m_link->checkControl = [this] {
        // a text longer than its column the table refuses itself, naming the field
        if (!fits(m_mask, m_allowIncomplete, text()))
            throw platform::TableError(platform::TableError::BadValue,
                                       QStringLiteral("\"%1\" does not fit the picture \"%2\" of field \"%3\"")
                                           .arg(text(), m_mask.picture(), m_link->dataField()),
                                       m_link->dataField());
    };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link->userEdited(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { m_link->commit(); });
}

void DbEdit::setPictureMask(const QString& mask, bool autoFill, bool allowIncomplete)
{
    m_mask = PictureMask(mask);
    m_allowIncomplete = allowIncomplete;
    delete validator();
    setValidator(mask.isEmpty() ? nullptr : new PictureMaskValidator(m_mask, autoFill, this));
}

}  // namespace kit
