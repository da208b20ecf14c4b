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
        // the table would keep only the column's first characters: say so instead of cutting
        const platform::FieldDef* f = m_link->fieldDef();
        if (f && f->type == platform::FieldType::String && f->size > 0 && text().size() > f->size)
            throw platform::TableError(platform::TableError::BadValue,
                                       QStringLiteral("\"%1\" is longer than the %2 characters of field \"%3\"")
                                           .arg(text())
                                           .arg(f->size)
                                           .arg(m_link->dataField()),
                                       m_link->dataField());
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
