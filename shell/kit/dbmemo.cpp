/*
 * Ties a text editor and a label to one field each by filling in the callbacks of their link,
 * which pushes values into the widget; the memo also reports its edits back.
 */
#include "shell/kit/dbmemo.h"

#include "shell/kit/fieldformat.h"

namespace kit {

DbMemo::DbMemo(QWidget* parent) : DataAware<QPlainTextEdit>(parent)
{
    m_link->showValue = [this](const QVariant& v) { setPlainText(v.toString()); };
    m_link->readControl = [this]() -> QVariant {
        const QString text = toPlainText();
        // An emptied memo reads back as null, not as an empty text.
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() raises textChanged too; without this test, showing a record would count
        // as an edit.
        if (!m_link->loading())
            m_link->userEdited();
    });
}

DbLabel::DbLabel(QWidget* parent) : DataAware<QLabel>(parent)
{
    m_link->showValue = [this](const QVariant& v) {
        const platform::FieldDef* f = m_link->fieldDef();
        setText(f ? kit::displayText(*f, v) : QString());
    };
}

}  // namespace kit
