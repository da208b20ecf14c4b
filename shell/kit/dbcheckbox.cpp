/*
 * Binds a check box to a field through its link: showValue ticks the box, readControl turns its
 * state back into the stored value, and a click the link accepts is committed at once.
 */
#include "shell/kit/dbcheckbox.h"

#include "shell/kit/fieldformat.h"

namespace kit {

DbCheckBox::DbCheckBox(QWidget* parent) : DbCheckBox(QString(), parent) {}

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : DataAware<QCheckBox>(parent)
{
    setText(text);
    m_link->showValue = [this](const QVariant& v) { setChecked(sameValue(v, m_checked)); };
    m_link->readControl = [this] { return isChecked() ? m_checked : m_unchecked; };
    connect(this, &QCheckBox::clicked, this, [this] {
        if (m_link->userEdited())
            m_link->commit();
    });
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    // Comes last, because showValue compares the field with the new m_checked.
    m_link->reload();
}

}  // namespace kit
