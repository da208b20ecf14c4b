#include "shell/kit/dbcheckbox.h"

#include "shell/kit/fieldformat.h"
#include "shell/kit/refusal.h"

#include <QEvent>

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

// The user came into the box: a refusal met going there earlier (by Tab) is over.
void DbCheckBox::focusInEvent(QFocusEvent* event)
{
    forgetRefusalGoingTo(this);
    DataAware<QCheckBox>::focusInEvent(event);
}

// A press that took the focus from a control which then refused what it holds goes nowhere,
// up to its release: the user stays in that control, as a click on a grid's row leaves him
// there, and the box is neither ticked nor left pressed (on a desktop the release goes to
// the refusal's box, so a press let through would leave it down).
bool DbCheckBox::event(QEvent* event)
{
    if (m_refusedPress.drops(event, [this] { return takeRefusalGoingTo(this); })) {
        event->accept();
        return true;
    }
    return DataAware<QCheckBox>::event(event);
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_link->reload();
}

}  // namespace kit
